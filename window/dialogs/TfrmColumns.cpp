/*
 * Runs the column editor over the settings' column model. buildControls places a TColumnPicker
 * above a hidden title panel. BeforeShowDialog fills the picker's two lists from the model, and
 * StoreSettings writes them and the window placement back. Renaming starts in startTitleEdit,
 * which grows the client area, stores the lists and records the model entry in m_editedEntry.
 * sbOKClick writes the new title into that entry and refills the lists from the model, then
 * endTitleEdit hides the panel again; OK stays disabled while the panel is open.
 */
#include "window/dialogs/TfrmColumns.h"

#include "core/TSettings.h"
#include "window/dialogs/ColumnLists.h"
#include "kit/DialogPlacement.h"
#include "kit/TColumnPicker.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmColumns::TfrmColumns(QWidget *owner) : TBaseDlg(owner)
{
    setWindowTitle(QStringLiteral("Spalten-Editor"));
    buildControls();

    btn3->SetCaption(QStringLiteral("OK"));
    btn2->SetCaption(QStringLiteral("Cancel"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    ShowHelpButton(HelpContext);
    // OK closes only after the model was stored (btn3Click).
    connect(btn3, &QAbstractButton::clicked, this, &TfrmColumns::btn3Click);

    connect(sbEdit, &QToolButton::clicked, this, &TfrmColumns::sbEditClick);
    connect(sbOK, &QToolButton::clicked, this, &TfrmColumns::sbOKClick);
    connect(sbCancel, &QToolButton::clicked, this, &TfrmColumns::sbCancelClick);
    connect(sbRestore, &QToolButton::clicked, this, &TfrmColumns::sbRestoreClick);
    connect(lbAllColumns, &QListWidget::itemSelectionChanged, this, &TfrmColumns::lbAllColumnsClick);
    connect(lbSelectedColumns, &QListWidget::itemSelectionChanged, this, &TfrmColumns::lbSelectedColumnsClick);
    connect(lbAllColumns, &QListWidget::itemDoubleClicked, this, &TfrmColumns::lbAllColumnsDblClick);
    connect(lbSelectedColumns, &QListWidget::itemDoubleClicked, this, &TfrmColumns::lbSelectedColumnsDblClick);
    // The filters catch Enter in the title edit and double clicks on the empty space of either
    // list; eventFilter handles both.
    edtNewTitle->installEventFilter(this);
    lbAllColumns->viewport()->installEventFilter(this);
    lbSelectedColumns->viewport()->installEventFilter(this);

    // Fixes the client area at 370 by 320, the size without the title panel.
    SetFixedBorder(QSize(ClientWidth, ClientHeight));
    Created();
}

void TfrmColumns::buildControls()
{
    sbEdit = TColumnPicker::PictureButton(QStyle::SP_FileDialogDetailedView, "sbEdit");
    Picker = new TColumnPicker(TColumnPicker::SideButtons::AtTop, {sbEdit});
    Picker->SetSpacing(4);
    lbAllColumns = Picker->lbAllColumns;
    lbSelectedColumns = Picker->lbSelectedColumns;
    for (QListWidget *list : {lbAllColumns, lbSelectedColumns})
        list->setMinimumSize(120, 60);

    pnlEdit = new QWidget;
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    edtNewTitle = new QLineEdit;
    sbOK = TColumnPicker::PictureButton(QStyle::SP_DialogApplyButton, "sbOK");
    sbCancel = TColumnPicker::PictureButton(QStyle::SP_DialogCancelButton, "sbCancel");
    sbRestore = TColumnPicker::PictureButton(QStyle::SP_BrowserReload, "sbRestore");
    auto *panel = new QHBoxLayout(pnlEdit);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(edtNewTitle, 1);
    panel->addWidget(sbOK);
    panel->addWidget(sbCancel);
    panel->addWidget(sbRestore);
    // The panel is 350 - 320 - 4 = 26 pixels high, and with the layout's 4-pixel spacing it fills
    // exactly the 30 pixels the client area gains while editing.
    pnlEdit->setFixedHeight(ClientHeightEditing - ClientHeight - 4);
    pnlEdit->setVisible(false);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 2);
    layout->setSpacing(4);
    layout->addWidget(Picker, 1);
    layout->addWidget(pnlEdit);
}

bool TfrmColumns::Execute() { return exec() == mrOk; }

void TfrmColumns::setClientHeight(int height) { SetFixedBorder(QSize(ClientWidth, height)); }

void TfrmColumns::FormShow()
{
    TBaseDlg::FormShow();
    // Each showing starts at the height without the title panel.
    setClientHeight(ClientHeight);
}

void TfrmColumns::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    RestorePlacement(this, s->ColumnsWindow);
}

void TfrmColumns::BeforeShowDialog()
{
    TSettings *s = Settings();
    QStringList available, selected;
    // Without settings both lists stay empty.
    if (s)
        ColumnListsFromModel(s->Columns, available, selected);
    Picker->SetEntries(available, selected);
}

void TfrmColumns::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->ColumnsWindow, StoredSize::Frame);
    ColumnListsToModel(s->Columns, Picker->Chosen(), Picker->Available());
}

void TfrmColumns::sbAddClick() { Picker->AddSelected(); }

void TfrmColumns::sbRemoveClick() { Picker->RemoveSelected(); }

void TfrmColumns::sbAddAllClick() { Picker->AddAll(); }

void TfrmColumns::sbRemoveAllClick() { Picker->RemoveAll(); }

void TfrmColumns::spUpClick() { Picker->MoveUp(); }

void TfrmColumns::sbDownClick() { Picker->MoveDown(); }

// At most one of the two lists has a selected item.
void TfrmColumns::lbAllColumnsClick()
{
    // Clearing the other list fires that list's handler, which then finds no selected row and
    // leaves this list alone, so the two handlers do not undo each other.
    if (TColumnPicker::SelectedRow(lbAllColumns) >= 0)
        lbSelectedColumns->clearSelection();
}

void TfrmColumns::lbSelectedColumnsClick()
{
    if (TColumnPicker::SelectedRow(lbSelectedColumns) >= 0)
        lbAllColumns->clearSelection();
}

void TfrmColumns::lbAllColumnsDblClick() { startTitleEdit(); }

void TfrmColumns::lbSelectedColumnsDblClick() { startTitleEdit(); }

void TfrmColumns::sbEditClick() { startTitleEdit(); }

void TfrmColumns::startTitleEdit()
{
    // The client area grows from 320 to 350 before the panel is shown, making room for it.
    setClientHeight(ClientHeightEditing);
    edtNewTitle->clear();
    m_editedEntry = -1;
    QString title;
    bool found = false;
    // The title comes from the first list with a selected row, the all-columns list before the
    // chosen one.
    for (QListWidget *list : {lbAllColumns, lbSelectedColumns}) {
        const int row = TColumnPicker::SelectedRow(list);
        if (row >= 0) {
            title = list->item(row)->text();
            found = true;
            break;
        }
    }
    // With nothing selected the panel opens empty and m_editedEntry stays -1, so neither OK nor
    // Restore touches the model.
    if (found) {
        if (TSettings *s = Settings())
            m_editedEntry = ColumnEntryOfTitle(s->Columns, title);
        edtNewTitle->setText(title);
    }
    // The model holds the lists as they stand, so that the refill after the
    // new title shows them unchanged.
    StoreSettings();
    // With OK disabled the dialog cannot be closed with OK while a title is half typed;
    // endTitleEdit turns it back on.
    btn3->setEnabled(false);
    pnlEdit->setVisible(true);
    edtNewTitle->setFocus();
}

void TfrmColumns::endTitleEdit()
{
    edtNewTitle->clear();
    btn3->setEnabled(true);
    pnlEdit->setVisible(false);
    setClientHeight(ClientHeight);
}

void TfrmColumns::sbOKClick()
{
    TSettings *s = Settings();
    // The write is skipped when no entry was found (-1) or the index lies outside the model.
    if (s && m_editedEntry >= 0 && m_editedEntry < ColumnCount)
        s->Columns[m_editedEntry].Title = edtNewTitle->text();
    // Refilling from the model shows the new title, and the lists stored in startTitleEdit keep
    // their arrangement.
    BeforeShowDialog();
    endTitleEdit();
}

void TfrmColumns::sbCancelClick() { endTitleEdit(); }

void TfrmColumns::sbRestoreClick()
{
    TSettings *s = Settings();
    // Only sbOKClick writes the model, so this puts the title from before the edit back into the
    // field.
    if (s && m_editedEntry >= 0 && m_editedEntry < ColumnCount)
        edtNewTitle->setText(s->Columns[m_editedEntry].Title);
    else
        edtNewTitle->clear();
}

void TfrmColumns::btn3Click()
{
    StoreSettings();
    SetModalResult(mrOk);
}

bool TfrmColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtNewTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts as the panel's OK and is consumed here, so it goes no further.
            sbOKClick();
            return true;
        }
    }
    // A double click beside the items opens the title panel as well (with
    // whatever item is selected); one on an item comes as itemDoubleClicked.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QListWidget *list : {lbAllColumns, lbSelectedColumns}) {
            if (watched == list->viewport()
                && !list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid()) {
                startTitleEdit();
                break;
            }
        }
    }
    return TBaseDlg::eventFilter(watched, event);
}
