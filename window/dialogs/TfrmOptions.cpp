/*
 * Runs the options dialog over the settings object, on controls built by BuildOptionsPages.
 * RestoreSettings loads settings into the controls and into working copies of the lists
 * (ListCopies) and folders (FolderCopies). The lists and folders pages show one copy at a time,
 * picked by cbxComboSelect and cbWindow, and their change handlers save the shown values into that
 * copy before loading the next. OK flushes the shown copies, then StoreOptions writes controls and
 * copies into the settings. Skins are tried at once through the host's callbacks, and Cancel or
 * the close box reapplies the stored skin.
 */
#include "window/dialogs/TfrmOptions.h"

#include "core/AppDir.h"
#include "core/TTextCollation.h"
#include "kit/ListHelpers.h"
#include "kit/TCorelButton.h"
#include "kit/TZubButtonEdit.h"
#include "kit/TZubSpinEdit.h"
#include "kit/ZubCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// A memo's lines the way a string list reads them: a final line break
// starts no further line, an empty memo has no lines.
QStringList memoLines(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    // For example "a\nb\n" gives "a" and "b", with no third empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines) { memo->setPlainText(lines.join(QLatin1Char('\n'))); }

// Sets a combo box's text or entry without running its change handler.
void setComboText(QComboBox *box, const QString &text)
{
    // The blocker lasts to the end of the function, so handlers such as cbSkinsChange do not run
    // for a value set from the settings.
    const QSignalBlocker block(box);
    box->setCurrentText(text);
}

void setComboIndex(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    // An index outside the entries, such as 5 for a box of 3, leaves no entry current (-1).
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

QString TfrmOptions::NoSkin() { return QStringLiteral("-- keins --"); }

TfrmOptions::TfrmOptions(QWidget *owner, TOptionsHost host) : TBaseDlg(owner), m_host(std::move(host))
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    BuildOptionsPages(ClientArea());
    auto *layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 2, 4);
    layout->setSpacing(4);
    // The category tree keeps its own width and the page stack takes all the stretch.
    layout->addWidget(LvCat);
    layout->addWidget(PageControl1, 1);

    btn3->SetCaption(QStringLiteral("OK"));
    btn2->SetCaption(QStringLiteral("Cancel"));
    btn2->SetCancel(true);
    btn2->SetModalResult(mrCancel);
    ShowHelpButton(HelpContext);

    setSizeGripEnabled(true);
    resize(617, 468);
    SetMinimumOuterSize(QSize(625, 449));

    bindHandlers();
    Created();
}

void TfrmOptions::bindHandlers()
{
    connect(LvCat, &QTreeWidget::itemSelectionChanged, this, &TfrmOptions::LvCatChange);
    connect(cbSkins, &QComboBox::currentTextChanged, this, &TfrmOptions::cbSkinsChange);
    LvCustomizeToolbar->viewport()->installEventFilter(this);
    connect(LvSearch, &QTreeWidget::itemSelectionChanged, this, &TfrmOptions::LvSearchSelectItem);
    connect(btnSearchAdd, &QToolButton::clicked, this, &TfrmOptions::btnSearchAddClick);
    connect(btnSearchDel, &QToolButton::clicked, this, &TfrmOptions::btnSearchDelClick);
    connect(btnSearchUp, &QToolButton::clicked, this, &TfrmOptions::btnSearchUpClick);
    connect(btnSearchDown, &QToolButton::clicked, this, &TfrmOptions::btnSearchDownClick);
    connect(ESearchName, &QLineEdit::textChanged, this, &TfrmOptions::ESearchNameChange);
    connect(ESearchAddress, &QLineEdit::textChanged, this, &TfrmOptions::ESearchAddressChange);
    connect(cbxAutoLoad, &QCheckBox::toggled, this, &TfrmOptions::cbxAutoLoadClick);
    // Both auto-load boxes run one handler, since together they decide what is enabled.
    connect(cbxAutoLoadLast, &QCheckBox::toggled, this, &TfrmOptions::cbxAutoLoadClick);
    edtAutoLoad->OnButtonClick = [this](TZubButtonEdit *) { edtAutoLoadButtonClick(); };
    connect(cbxComboSelect, &QComboBox::currentIndexChanged, this, &TfrmOptions::cbxComboSelectChange);
    connect(CBComboCatalogValues, &QCheckBox::toggled, this, &TfrmOptions::CBComboCatalogValuesClick);
    connect(cbxSameForAll, &QCheckBox::toggled, this, &TfrmOptions::cbxSameForAllClick);
    connect(cbWindow, &QComboBox::currentIndexChanged, this, &TfrmOptions::cbWindowChange);
    // toggled fires for the button turned off as well as the one turned on; each lambda acts only
    // when its button becomes checked.
    connect(RBFolderDefault, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBFolderDefaultClick();
    });
    connect(RBFolderRemember, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBFolderRememberClick();
    });
    connect(RBFolderSpecified, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBFolderSpecifiedClick();
    });
    edtFolderSpecified->OnButtonClick = [this](TZubButtonEdit *) { edtFolderSpecifiedButtonClick(); };
    connect(btn3, &QAbstractButton::clicked, this, &TfrmOptions::btn3Click);
    connect(btn2, &QAbstractButton::clicked, this, &TfrmOptions::btn2Click);
}

// ---------------------------------------------------------------- running

int TfrmOptions::Execute(QToolBar *toolbar, int pageIndex)
{
    // The list is filled before the run and written back to the toolbar only on OK, so Cancel
    // leaves the toolbar as it was.
    FillToolbarList(toolbar);
    ShowPage(pageIndex);
    const int result = exec();
    if (result == mrOk)
        ApplyToolbarList(toolbar);
    return result;
}

void TfrmOptions::FillToolbarList(QToolBar *toolbar)
{
    LvCustomizeToolbar->clear();
    if (toolbar) {
        for (QAction *item : toolbar->actions()) {
            // One row per action in the toolbar's order, separators included; ApplyToolbarList
            // pairs rows and actions by that index.
            auto *row = new QTreeWidgetItem(LvCustomizeToolbar);
            row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            row->setCheckState(0, item->isVisible() ? Qt::Checked : Qt::Unchecked);
            if (item->isSeparator()) {
                row->setText(0, QStringLiteral("  ---  "));
                continue;
            }
            // An item shown through a widget of its own (a tool button with
            // a hint of its own) carries its hint and picture there.
            QWidget *widget = toolbar->widgetForAction(item);
            QString hint = widget ? widget->toolTip() : QString();
            if (hint.isEmpty())
                hint = item->toolTip();
            QIcon icon = item->icon();
            // The button's picture is used only when the action has none.
            if (auto *button = qobject_cast<QToolButton *>(widget); button && icon.isNull())
                icon = button->icon();
            row->setIcon(0, icon);
            row->setText(0, GetShortHint(hint));
        }
    }
    LvCustomizeToolbarResize();
}

void TfrmOptions::ApplyToolbarList(QToolBar *toolbar) const
{
    if (!toolbar)
        return;
    const QList<QAction *> items = toolbar->actions();
    // Only as many pairs as both sides have are applied, so a toolbar whose action count changed
    // since filling cannot index past either list.
    const int n = std::min<int>(int(items.size()), LvCustomizeToolbar->topLevelItemCount());
    for (int i = 0; i < n; ++i)
        items.at(i)->setVisible(LvCustomizeToolbar->topLevelItem(i)->checkState(0) == Qt::Checked);
}

void TfrmOptions::ShowPage(int pageIndex)
{
    // Page 0 is the empty page, so indexes shift by one: -1 maps to page 0 and 3 to page 4.
    // Anything from 8 up, or below -1, falls back to page 0.
    PageControl1->setCurrentIndex(pageIndex >= -1 && pageIndex + 1 < PageCount ? pageIndex + 1 : 0);
    QTreeWidgetItem *node = nullptr;
    // Tree nodes keep the unshifted index under Qt::UserRole; when several match, the last one
    // wins.
    for (QTreeWidgetItemIterator it(LvCat); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == pageIndex)
            node = *it;
    }
    if (node) {
        LvCat->setCurrentItem(node);
        node->setSelected(true);
    } else {
        LvCat->clearSelection();
        LvCat->setCurrentItem(nullptr);
    }
}

void TfrmOptions::LvCatChange()
{
    const QList<QTreeWidgetItem *> selected = LvCat->selectedItems();
    // No selection shows the empty page; a node storing 3 shows page 4.
    PageControl1->setCurrentIndex(selected.isEmpty() ? 0 : selected.first()->data(0, Qt::UserRole).toInt() + 1);
}

void TfrmOptions::LvCustomizeToolbarResize()
{
    // The single column takes the viewport width less 20, e.g. 280 for a 300-pixel viewport, and
    // never goes below zero.
    LvCustomizeToolbar->setColumnWidth(0, std::max(0, LvCustomizeToolbar->viewport()->width() - 20));
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LvCustomizeToolbar->viewport() && event->type() == QEvent::Resize)
        LvCustomizeToolbarResize();
    return TBaseDlg::eventFilter(watched, event);
}

// ---------------------------------------------------------------- hooks

void TfrmOptions::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    resize(s->OptionsWidth, s->OptionsHeight);

    // StoreOptions uses the same pairs in the opposite direction.
    visitCheckBoxes(*s, [](QCheckBox *box, bool &value) { box->setChecked(value); });

    LvSearch->clear();
    for (const QString &line : s->SearchSites) {
        // Each site is stored as name=address and split at the first '='. "a=b=c" gives name "a"
        // and address "b=c"; a line without '=' becomes a name with an empty address.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        auto *row = new QTreeWidgetItem(LvSearch);
        row->setText(0, eq < 0 ? line : line.left(eq));
        row->setText(1, eq < 0 ? QString() : line.mid(eq + 1));
    }

    // The lists page edits these copies; the settings change only when StoreOptions copies them
    // back.
    ListCopies = s->Lists;

    FillSkinList(AppDir() + QStringLiteral("Skins"));
    setComboText(cbSkins, s->Skin);

    cbCheckUpdates->setChecked(s->CheckUpdates);
    setAutoCheck(s->CheckUpdates);

    // Held within the spin box's range before it becomes a 16-bit value.
    edtRecentFiles->SetValue(qint16(std::clamp(s->RecentFiles, 1, 9)));
    edtAutoLoad->SetText(s->AutoLoadLast ? QString() : s->AutoLoadFile);

    for (int i = 0; i < FolderCount; ++i)
        FolderCopies[i].SetKind(s->Folders[i].GetPath(), s->Folders[i].Kind);
}

void TfrmOptions::BeforeShowDialog()
{
    TSettings *s = Settings();
    if (!s)
        return;
    setComboIndex(cbxExpFileStyle, s->ExpFileStyle);
    setComboText(cbSkins, s->Skin);
    cbCheckUpdates->setChecked(s->CheckUpdates);
    setAutoCheck(s->CheckUpdates);
    visitTextBoxes(*s, [](QComboBox *box, QString &value) { setComboText(box, value); });

    // With index 0 set under a blocker and FolderIndex at -1, the handler saves into no copy and
    // only loads the first window's folder.
    setComboIndex(cbWindow, 0);
    FolderIndex = -1;
    cbWindowChange();

    {
        const QSignalBlocker block(cbxSameForAll);
        // The box is set silently and the handler called directly, so the enabling runs even when
        // the state did not change.
        cbxSameForAll->setChecked(s->FoldersSameForAll);
    }
    cbxSameForAllClick();

    setComboIndex(cbxComboSelect, 0);
    // As for the folders, -1 keeps the first call from writing the controls into a list copy
    // before any list is loaded.
    ListIndex = -1;
    cbxComboSelectChange();

    CBComboSameForAll->setChecked(s->ListsSameForAll);
}

void TfrmOptions::FormShow()
{
    TBaseDlg::FormShow();
    // Rerunning the handlers makes the enabled states match the loaded values. cbWindowChange
    // saves and reloads the same window, since FolderIndex already equals the shown index.
    cbxSameForAllClick();
    cbxAutoLoadClick();
    cbWindowChange();
    cbxComboSelectChange();
    // The site list starts unselected, which clears and disables the site edits and buttons.
    LvSearch->clearSelection();
    LvSearchSelectItem();
    LvCat->expandAll();
    btn3->setFocus();
}

// Each box is passed with a reference to its setting, so one list serves both directions; a box
// added here is both restored and stored.
void TfrmOptions::visitCheckBoxes(TSettings &s, const std::function<void(QCheckBox *, bool &)> &f)
{
    f(CBDelete, s.ConfirmDelete);
    f(cbdeleteLinkedCover, s.ConfirmDeleteLinkedCover);
    f(cbxFirstAvailable, s.FirstAvailable);
    f(cbImportFileName, s.ImportInfoFileName);
    f(cbImportSize, s.ImportInfoSize);
    f(cbImportResolution, s.ImportInfoResolution);
    f(cbImportLength, s.ImportInfoLength);
    f(cbImportVideoCodec, s.ImportInfoVideoCodec);
    f(CBAddZeroes, s.AddZeroes);
    f(CBCopyPictures, s.CopyPictures);
    f(cbxBackup, s.Backup);
    f(cbxAutoLoad, s.AutoLoadEnabled);
    f(cbxAutoLoadLast, s.AutoLoadLast);
}

void TfrmOptions::visitTextBoxes(TSettings &s, const std::function<void(QComboBox *, QString &)> &f)
{
    f(ELineBreaks, s.LineBreak);
    f(EExpFileExt, s.ExpFileExt);
}

void TfrmOptions::StoreSettings()
{
    // Only the window size is kept here; the options themselves are written only through
    // btn3Click.
    if (TSettings *s = Settings()) {
        s->OptionsWidth = width();
        s->OptionsHeight = height();
    }
}

void TfrmOptions::StoreOptions()
{
    TSettings *s = Settings();
    if (!s)
        return;
    visitCheckBoxes(*s, [](QCheckBox *box, bool &value) { value = box->isChecked(); });
    visitTextBoxes(*s, [](QComboBox *box, QString &value) { value = box->currentText(); });

    // The stored site list is replaced by the tree's rows, in their order, as name=address.
    s->SearchSites.clear();
    for (int i = 0; i < LvSearch->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = LvSearch->topLevelItem(i);
        s->SearchSites.append(row->text(0) + QLatin1Char('=') + row->text(1));
    }

    s->ListsSameForAll = CBComboSameForAll->isChecked();
    for (int i = 0; i < ListCount; ++i) {
        TListSetting &target = s->Lists[i];
        const TListSetting &copy = ListCopies[i];
        // Entries always come from the copies. The four flags come from the shown boxes when one
        // set applies to all lists, and from each copy otherwise.
        target.Items = copy.Items;
        if (s->ListsSameForAll) {
            target.AutoAdd = CBComboAutoAdd->isChecked();
            target.Sorted = CBComboSort->isChecked();
            target.AutoComplete = CBComboAutoComplete->isChecked();
            target.UseCatalogValues = CBComboCatalogValues->isChecked();
        } else {
            target.AutoAdd = copy.AutoAdd;
            target.Sorted = copy.Sorted;
            target.AutoComplete = copy.AutoComplete;
            target.UseCatalogValues = copy.UseCatalogValues;
        }
    }

    s->Skin = cbSkins->currentText();

    s->CheckUpdates = cbCheckUpdates->isChecked();
    setAutoCheck(s->CheckUpdates);

    s->ExpFileStyle = cbxExpFileStyle->currentIndex();
    s->RecentFiles = edtRecentFiles->Value();
    s->AutoLoadFile = edtAutoLoad->Text();

    s->FoldersSameForAll = cbxSameForAll->isChecked();
    for (int i = 0; i < FolderCount; ++i) {
        // With one folder for all, every window gets the shown kind and path; otherwise each
        // window keeps its copy.
        if (s->FoldersSameForAll)
            s->Folders[i].SetKind(edtFolderSpecified->Text(), shownFolderKind());
        else
            s->Folders[i].SetKind(FolderCopies[i].GetPath(), FolderCopies[i].Kind);
    }
}

void TfrmOptions::btn3Click()
{
    // The handlers save the shown folder and list only when switching, so without these calls the
    // last edits on either page would be lost.
    cbWindowChange();
    cbxComboSelectChange();
    StoreOptions();
    SetModalResult(mrOk);
}

void TfrmOptions::btn2Click()
{
    // Reapplies the stored skin, undoing any skin tried in the list.
    if (TSettings *s = Settings())
        ApplySkin(s->Skin);
}

void TfrmOptions::reject()
{
    // The close box runs no Cancel handler; the skin tried in the list must
    // not outlive a dialog whose settings keep the old name.
    btn2Click();
    TBaseDlg::reject();
}

void TfrmOptions::setAutoCheck(bool on)
{
    // Host callbacks are optional here and in ApplySkin; an empty one is skipped.
    if (m_host.SetAutoCheck)
        m_host.SetAutoCheck(on);
}

// ---------------------------------------------------------------- skins

void TfrmOptions::FillSkinList(const QString &folder)
{
    QStringList names;
    // Hidden and system entries count too; the dot check keeps only names with an extension.
    const QStringList entries = QDir(folder).entryList(
        {QStringLiteral("*.skn")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (name.contains(QLatin1Char('.')))
            names.append(name);
    }
    // Sorted by the program's text collation, with the no-skin entry placed first.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return TTextCollation::Compare(a, b) < 0; });
    names.prepend(NoSkin());

    // With signals blocked, clearing and refilling apply no skin; the earlier text is then
    // selected again.
    const QSignalBlocker block(cbSkins);
    const QString text = cbSkins->currentText();
    cbSkins->clear();
    cbSkins->addItems(names);
    cbSkins->setCurrentText(text);
}

// Each change of the combo applies the skin at once, before OK.
void TfrmOptions::cbSkinsChange() { ApplySkin(cbSkins->currentText()); }

void TfrmOptions::ApplySkin(const QString &name)
{
    try {
        // An empty name means no skin, as it does when the main window
        // starts; it must not turn on a skin from the bare "Skins" folder.
        if (name.isEmpty() || name == NoSkin()) {
            if (m_host.SetSkinActive)
                m_host.SetSkinActive(false);
        } else {
            if (m_host.SetSkinFile)
                m_host.SetSkinFile(AppDir() + QStringLiteral("Skins/") + name);
            if (m_host.SetSkinActive)
                m_host.SetSkinActive(true);
        }
        if (m_host.ApplySkinColors)
            m_host.ApplySkinColors();
    } catch (const std::exception &e) {
        // A skin that cannot be loaded is ignored; what got applied stays.
        // The reason is kept in the log for whoever looks into it.
        qWarning("Skin %s: %s", qUtf8Printable(name), e.what());
    }
}

// ---------------------------------------------------------------- film databases

QTreeWidgetItem *TfrmOptions::selectedSearchRow() const
{
    const QList<QTreeWidgetItem *> rows = LvSearch->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void TfrmOptions::selectSearchRow(int row)
{
    // topLevelItem gives null for an index outside the list, e.g. -1 after the last row was
    // deleted.
    QTreeWidgetItem *item = LvSearch->topLevelItem(row);
    if (!item) {
        LvSearch->clearSelection();
        LvSearchSelectItem();
        return;
    }
    LvSearch->setCurrentItem(item);
    // Selecting fires itemSelectionChanged, which fills the edits through LvSearchSelectItem.
    item->setSelected(true);
    LvSearch->scrollToItem(item);
}

void TfrmOptions::LvSearchSelectItem()
{
    QTreeWidgetItem *row = selectedSearchRow();
    const bool on = row != nullptr;
    // Delete, move and the two edits work only with a row selected.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSearchDel, btnSearchUp, btnSearchDown, ESearchName,
                                                       ESearchAddress})
        w->setEnabled(on);
    if (row) {
        // Read both texts first: writing the name edit writes back into
        // the row before the address is taken.
        const QString name = row->text(0);
        const QString address = row->text(1);
        ESearchName->setText(name);
        ESearchAddress->setText(address);
    } else {
        ESearchName->clear();
        ESearchAddress->clear();
    }
}

void TfrmOptions::btnSearchAddClick()
{
    QTreeWidgetItem *selected = selectedSearchRow();
    // The new row goes before the selected one, e.g. at 2 pushing the old row 2 to 3, or at the
    // end when none is selected.
    const int index = selected ? LvSearch->indexOfTopLevelItem(selected) : LvSearch->topLevelItemCount();
    LvSearch->insertTopLevelItem(index, new QTreeWidgetItem(QStringList{QString(), QString()}));
    selectSearchRow(index);
}

void TfrmOptions::btnSearchDelClick()
{
    QTreeWidgetItem *selected = selectedSearchRow();
    if (!selected)
        return;
    const int index = LvSearch->indexOfTopLevelItem(selected);
    delete LvSearch->takeTopLevelItem(index);
    const int count = LvSearch->topLevelItemCount();
    // The row that moved up into the gap is selected, or the last row when the deleted one was
    // last. In an emptied list count - 1 is -1 and the selection is cleared.
    selectSearchRow(index < count ? index : count - 1);
    LvSearchSelectItem();
}

void TfrmOptions::btnSearchUpClick() { MoveListItem(LvSearch, true); }

void TfrmOptions::btnSearchDownClick() { MoveListItem(LvSearch, false); }

void TfrmOptions::ESearchNameChange()
{
    // Typing writes straight into the selected row, so the tree always holds the edited sites.
    if (QTreeWidgetItem *row = selectedSearchRow())
        row->setText(0, ESearchName->text());
}

void TfrmOptions::ESearchAddressChange()
{
    if (QTreeWidgetItem *row = selectedSearchRow())
        row->setText(1, ESearchAddress->text());
}

// ---------------------------------------------------------------- catalogue page

void TfrmOptions::cbxAutoLoadClick()
{
    // The file edit is usable only with auto-load on and "last" off; the "last" box is usable only
    // with auto-load on.
    edtAutoLoad->setEnabled(cbxAutoLoad->isChecked() && !cbxAutoLoadLast->isChecked());
    cbxAutoLoadLast->setEnabled(cbxAutoLoad->isChecked());
}

void TfrmOptions::edtAutoLoadButtonClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("Reelstacker Datenbank (*.qxc)"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QFileInfo current(edtAutoLoad->Text());
    // With a file already chosen the dialog opens in its folder with it preselected.
    if (!edtAutoLoad->Text().isEmpty()) {
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtAutoLoad->SetText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

// ---------------------------------------------------------------- lists page

void TfrmOptions::cbxComboSelectChange()
{
    // The shown list's controls go back into its copy before switching; ListIndex -1 skips this on
    // the first fill.
    if (ListIndex >= 0 && ListIndex < ListCount) {
        TListSetting &copy = ListCopies[ListIndex];
        copy.Items = memoLines(EComboEdit);
        copy.AutoAdd = CBComboAutoAdd->isChecked();
        copy.Sorted = CBComboSort->isChecked();
        copy.AutoComplete = CBComboAutoComplete->isChecked();
        copy.UseCatalogValues = CBComboCatalogValues->isChecked();
    }
    ListIndex = cbxComboSelect->currentIndex();
    if (ListIndex >= 0 && ListIndex < ListCount) {
        const TListSetting &copy = ListCopies[ListIndex];
        setMemoLines(EComboEdit, copy.Items);
        // When one set of flags applies to all lists, the boxes keep the shared values instead of
        // the copy's.
        if (!CBComboSameForAll->isChecked()) {
            CBComboAutoAdd->setChecked(copy.AutoAdd);
            CBComboSort->setChecked(copy.Sorted);
            CBComboAutoComplete->setChecked(copy.AutoComplete);
            CBComboCatalogValues->setChecked(copy.UseCatalogValues);
        }
    }
    // Called directly because setChecked signals only a change, so the enabling also follows a
    // list whose flag equals the previous one.
    CBComboCatalogValuesClick();
}

void TfrmOptions::CBComboCatalogValuesClick()
{
    // With catalogue values in use, the predefined entries and auto-add do not apply and are
    // disabled.
    const bool predefined = !CBComboCatalogValues->isChecked();
    LListEdit->setEnabled(predefined);
    EComboEdit->setEnabled(predefined);
    CBComboAutoAdd->setEnabled(predefined);
}

// ---------------------------------------------------------------- folder page

void TfrmOptions::cbxSameForAllClick()
{
    // The window choice only matters when each window has its own folder.
    const bool each = !cbxSameForAll->isChecked();
    cbWindow->setEnabled(each);
    LFolderToUse->setEnabled(each);
}

int TfrmOptions::shownFolderKind() const
{
    if (RBFolderRemember->isChecked())
        return fkRemember;
    if (RBFolderSpecified->isChecked())
        return fkSpecified;
    return fkDefault;
}

void TfrmOptions::cbWindowChange()
{
    // With one folder for all there is no per-window copy to save or load, and FolderIndex keeps
    // its value.
    if (cbxSameForAll->isChecked())
        return;
    if (FolderIndex >= 0 && FolderIndex < FolderCount)
        FolderCopies[FolderIndex].SetKind(edtFolderSpecified->Text(), shownFolderKind());
    FolderIndex = cbWindow->currentIndex();
    if (FolderIndex < 0 || FolderIndex >= FolderCount)
        return;
    const TFolder &copy = FolderCopies[FolderIndex];
    // Checking a button that is already checked fires no toggled handler, so EnableFolderPath is
    // also called directly in each case.
    switch (copy.Kind) {
    case fkDefault:
        RBFolderDefault->setChecked(true);
        EnableFolderPath(false);
        break;
    case fkRemember:
        RBFolderRemember->setChecked(true);
        EnableFolderPath(false);
        break;
    case fkSpecified:
        RBFolderSpecified->setChecked(true);
        edtFolderSpecified->SetText(copy.GetPath());
        EnableFolderPath(true);
        break;
    default:
        break; // a kind the program does not know: the page stays as it is
    }
}

void TfrmOptions::EnableFolderPath(bool enabled)
{
    edtFolderSpecified->setEnabled(enabled);
    // Disabling also clears the path, so a default or remembered kind is stored with an empty
    // path.
    if (!enabled)
        edtFolderSpecified->SetText(QString());
}

void TfrmOptions::RBFolderDefaultClick() { EnableFolderPath(false); }

void TfrmOptions::RBFolderRememberClick() { EnableFolderPath(false); }

void TfrmOptions::RBFolderSpecifiedClick() { EnableFolderPath(true); }

void TfrmOptions::edtFolderSpecifiedButtonClick()
{
    const QString current = edtFolderSpecified->Text();
    // The picker starts at the current path only when it names an existing folder.
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
    if (!chosen.isEmpty())
        edtFolderSpecified->SetText(QDir::toNativeSeparators(chosen));
}
