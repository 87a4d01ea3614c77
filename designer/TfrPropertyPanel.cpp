/*
 * Shows and edits the properties of whatever the design document has selected: one group box for a
 * band, or for an object a general box plus one box for its kind (text, picture or shape). Reload
 * copies the selection into the fields. The fields' change signals lead to apply or applyBand,
 * which write the values back into the selected view or band and record one undo step through
 * commit. All three share the flag m_loading: while it is set, loading does not write back and
 * writing does not reload. showChecks runs after each load and write to grey out unused fields and
 * show what the engine cannot read.
 */
#include "designer/TfrPropertyPanel.h"

#include "designer/TfrDesignDocument.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPictureView.h"
#include "report/TfrShapeView.h"
#include "report/TfrTextTemplate.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keyboard tracking is off, so valueChanged, and with it apply, fires once a typed number is
// finished rather than for each digit.
QDoubleSpinBox *mmBox(double max = 2000.0)
{
    auto *b = new QDoubleSpinBox;
    b->setRange(0.0, max);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" mm"));
    b->setKeyboardTracking(false);
    return b;
}

// A red line under a field for what the engine could not read.
QLabel *errorLabel()
{
    auto *l = new QLabel;
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #b00000"));
    l->hide();
    return l;
}

// The label takes the check's reason and is shown only when the check failed. Callers pass
// Checked<void>() where no check applies.
void showError(QLabel *label, const Checked<void> &check)
{
    label->setText(check.Reason());
    label->setVisible(!check);
}

// A button carries its color as the dynamic property "color", set by showColor. apply reads the
// color back from there, so the button holds the chosen color until it is written.
QColor buttonColor(const QToolButton *b)
{
    return b->property("color").value<QColor>();
}

} // namespace

TfrPropertyPanel::TfrPropertyPanel(TfrDesignDocument *document, QWidget *parent)
    : QWidget(parent), m_doc(document)
{
    build();
    // A new selection always reloads. A document change reloads only when apply or applyBand is
    // not running, so the field being typed in is not reset under the cursor.
    connect(m_doc, &TfrDesignDocument::SelectionChanged, this, &TfrPropertyPanel::Reload);
    connect(m_doc, &TfrDesignDocument::Changed, this, [this] {
        if (!m_loading)
            Reload();
    });
    Reload();
}

void TfrPropertyPanel::build()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lblTitle = new QLabel(this);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lay->addWidget(lblTitle);

    gbBand = new QGroupBox(QStringLiteral("Band"), this);
    auto *bf = new QFormLayout(gbBand);
    cbBandType = new QComboBox;
    // Each item stores its band type as item data. Reload finds an entry with findData and
    // applyBand reads the type back, whatever the order of the list.
    for (TfrBandType t : TfrDesignBandRules::TypesInDesignOrder())
        cbBandType->addItem(TfrDesignDocument::BandCaption(t), int(t));
    edtBandHeight = mmBox();
    edtBandHeight->setMinimum(TfrDesignDocument::MinBandHeight);
    cbReprint = new QCheckBox(QStringLiteral("Auf jeder Seite wiederholen"));
    edtCondition = new QLineEdit;
    // The object name serves as commit's key, so typing in this field becomes one undo step.
    edtCondition->setObjectName(QStringLiteral("edtCondition"));
    edtCondition->setToolTip(QStringLiteral("Eine neue Gruppe beginnt, wo sich dieser Wert ändert, z. B. [Genre] "
                                            "oder COPY([Titel], 1, 1)"));
    cbSortRecords = new QCheckBox(QStringLiteral("Datensätze danach sortieren"));
    cbSortRecords->setToolTip(QStringLiteral("Die Filme kommen nach diesem Wert geordnet, innerhalb einer Gruppe "
                                             "in der Reihenfolge der Liste"));
    cbNewPage = new QCheckBox(QStringLiteral("Jede Gruppe auf neuer Seite"));
    cbKeepTogether = new QCheckBox(QStringLiteral("Gruppe zusammenhalten"));
    cbKeepTogether->setToolTip(QStringLiteral("Eine Gruppe, die nicht mehr auf die Seite passt, beginnt auf der nächsten"));
    lblBandError = errorLabel();
    bf->addRow(QStringLiteral("Art:"), cbBandType);
    bf->addRow(QStringLiteral("Höhe:"), edtBandHeight);
    bf->addRow(cbReprint);
    bf->addRow(QStringLiteral("Gruppieren nach:"), edtCondition);
    bf->addRow(lblBandError);
    bf->addRow(cbSortRecords);
    bf->addRow(cbNewPage);
    bf->addRow(cbKeepTogether);
    lay->addWidget(gbBand);
    // Every band field leads to applyBand, which writes all band fields at once, not only the one
    // that changed.
    connect(cbBandType, &QComboBox::currentIndexChanged, this, &TfrPropertyPanel::applyBand);
    connect(edtBandHeight, &QDoubleSpinBox::valueChanged, this, &TfrPropertyPanel::applyBand);
    for (QCheckBox *c : {cbReprint, cbSortRecords, cbNewPage, cbKeepTogether})
        connect(c, &QCheckBox::toggled, this, &TfrPropertyPanel::applyBand);
    // textEdited fires only for the user's typing, not for Reload's setText, so loading a band
    // never writes its condition back.
    connect(edtCondition, &QLineEdit::textEdited, this, &TfrPropertyPanel::applyBand);

    lay->addWidget(buildObjectBox());
    lay->addWidget(buildMemoBox());
    lay->addWidget(buildPictureBox());
    lay->addWidget(buildShapeBox());
    lay->addStretch(1);
}

QWidget *TfrPropertyPanel::buildObjectBox()
{
    gbObject = new QGroupBox(QStringLiteral("Objekt"), this);
    auto *f = new QFormLayout(gbObject);
    edtName = new QLineEdit;
    edtLeft = mmBox();
    edtTop = mmBox();
    edtWidth = mmBox();
    edtHeight = mmBox();
    f->addRow(QStringLiteral("Name:"), edtName);
    f->addRow(QStringLiteral("Links:"), edtLeft);
    f->addRow(QStringLiteral("Oben:"), edtTop);
    f->addRow(QStringLiteral("Breite:"), edtWidth);
    f->addRow(QStringLiteral("Höhe:"), edtHeight);

    auto *frame = new QWidget;
    auto *fl = new QGridLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    cbFrameLeft = new QCheckBox(QStringLiteral("links"));
    cbFrameTop = new QCheckBox(QStringLiteral("oben"));
    cbFrameRight = new QCheckBox(QStringLiteral("rechts"));
    cbFrameBottom = new QCheckBox(QStringLiteral("unten"));
    fl->addWidget(cbFrameLeft, 0, 0);
    fl->addWidget(cbFrameTop, 0, 1);
    fl->addWidget(cbFrameRight, 1, 0);
    fl->addWidget(cbFrameBottom, 1, 1);
    f->addRow(QStringLiteral("Rahmen:"), frame);
    edtFrameWidth = mmBox(20.0);
    edtFrameWidth->setDecimals(2);
    edtFrameWidth->setSingleStep(0.1);
    f->addRow(QStringLiteral("Linienbreite:"), edtFrameWidth);
    btnFrameColor = new QToolButton;
    btnFillColor = new QToolButton;
    f->addRow(QStringLiteral("Linienfarbe:"), btnFrameColor);
    f->addRow(QStringLiteral("Füllfarbe:"), btnFillColor);

    // The name is taken when editing finishes (Enter or leaving the field), not on each key.
    connect(edtName, &QLineEdit::editingFinished, this, &TfrPropertyPanel::apply);
    for (QDoubleSpinBox *b : {edtLeft, edtTop, edtWidth, edtHeight, edtFrameWidth})
        connect(b, &QDoubleSpinBox::valueChanged, this, &TfrPropertyPanel::apply);
    for (QCheckBox *c : {cbFrameLeft, cbFrameTop, cbFrameRight, cbFrameBottom})
        connect(c, &QCheckBox::toggled, this, &TfrPropertyPanel::apply);
    connect(btnFrameColor, &QToolButton::clicked, this, [this] { chooseColor(btnFrameColor); });
    connect(btnFillColor, &QToolButton::clicked, this, [this] { chooseColor(btnFillColor); });
    return gbObject;
}

QWidget *TfrPropertyPanel::buildMemoBox()
{
    gbMemo = new QGroupBox(QStringLiteral("Text"), this);
    auto *f = new QFormLayout(gbMemo);
    // In a narrow panel the style boxes go below their label instead of
    // widening the panel.
    f->setRowWrapPolicy(QFormLayout::WrapLongRows);
    edtText = new QPlainTextEdit;
    // commit uses this object name as part of its key, so consecutive keystrokes here merge into
    // one undo step.
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setTabChangesFocus(true);
    edtText->setMinimumHeight(60);
    f->addRow(edtText);
    lblTextError = errorLabel();
    f->addRow(lblTextError);
    cbFont = new QFontComboBox;
    // Sized by the longest installed font name it would widen the panel.
    cbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFont->setMinimumContentsLength(12);
    edtFontSize = new QDoubleSpinBox;
    edtFontSize->setRange(1.0, 400.0);
    edtFontSize->setDecimals(1);
    edtFontSize->setSuffix(QStringLiteral(" pt"));
    edtFontSize->setKeyboardTracking(false);
    f->addRow(QStringLiteral("Schrift:"), cbFont);
    f->addRow(QStringLiteral("Größe:"), edtFontSize);
    auto *style = new QWidget;
    auto *sl = new QGridLayout(style);
    sl->setContentsMargins(0, 0, 0, 0);
    cbBold = new QCheckBox(QStringLiteral("fett"));
    cbItalic = new QCheckBox(QStringLiteral("kursiv"));
    cbUnderline = new QCheckBox(QStringLiteral("unterstrichen"));
    cbStrikeOut = new QCheckBox(QStringLiteral("durchgestrichen"));
    sl->addWidget(cbBold, 0, 0);
    sl->addWidget(cbItalic, 0, 1);
    sl->addWidget(cbUnderline, 1, 0);
    sl->addWidget(cbStrikeOut, 1, 1);
    f->addRow(QStringLiteral("Stil:"), style);
    btnTextColor = new QToolButton;
    f->addRow(QStringLiteral("Textfarbe:"), btnTextColor);
    cbHAlign = new QComboBox;
    // Reload and apply use the item index directly as the HAlign value, so these items must stay
    // in the enum's order; the same holds for the vertical, format, scale and shape lists.
    cbHAlign->addItems({QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts"),
                        QStringLiteral("Blocksatz")});
    cbVAlign = new QComboBox;
    cbVAlign->addItems({QStringLiteral("oben"), QStringLiteral("mittig"), QStringLiteral("unten")});
    f->addRow(QStringLiteral("Horizontal:"), cbHAlign);
    f->addRow(QStringLiteral("Vertikal:"), cbVAlign);
    cbWordWrap = new QCheckBox(QStringLiteral("Zeilenumbruch"));
    cbStretched = new QCheckBox(QStringLiteral("Höhe dem Text anpassen"));
    f->addRow(cbWordWrap);
    f->addRow(cbStretched);
    cbStretched->setToolTip(QStringLiteral("Das Textfeld wächst mit seinem Text; was darunter liegt, rückt nach unten, "
                                           "und ein zu langer Text geht auf der nächsten Seite weiter"));
    cbFormat = new QComboBox;
    // Changing the format runs apply and then showChecks, which enables only the fields of the
    // chosen format.
    cbFormat->addItems({QStringLiteral("wie der Wert kommt"), QStringLiteral("Zahl"), QStringLiteral("Datum")});
    cbFormat->setToolTip(QStringLiteral("Wie die Werte in [..] gezeigt werden"));
    edtDecimals = new QSpinBox;
    edtDecimals->setRange(0, 10);
    edtDecimals->setKeyboardTracking(false);
    cbThousands = new QCheckBox(QStringLiteral("Tausenderpunkte"));
    edtDateFormat = new QLineEdit;
    // Named for commit's key, like the text field.
    edtDateFormat->setObjectName(QStringLiteral("edtDateFormat"));
    edtDateFormat->setToolTip(QStringLiteral("z. B. dd.mm.yyyy oder d. mmmm yyyy"));
    f->addRow(QStringLiteral("Anzeige:"), cbFormat);
    f->addRow(QStringLiteral("Nachkommastellen:"), edtDecimals);
    f->addRow(cbThousands);
    f->addRow(QStringLiteral("Datumsformat:"), edtDateFormat);
    connect(cbFormat, &QComboBox::currentIndexChanged, this, &TfrPropertyPanel::apply);
    connect(edtDecimals, &QSpinBox::valueChanged, this, &TfrPropertyPanel::apply);
    connect(cbThousands, &QCheckBox::toggled, this, &TfrPropertyPanel::apply);
    connect(edtDateFormat, &QLineEdit::textEdited, this, &TfrPropertyPanel::apply);

    // Every keystroke writes the whole memo through apply, with commit merging the keystrokes into
    // one step. Text put in by InsertVariable reaches the document the same way.
    connect(edtText, &QPlainTextEdit::textChanged, this, &TfrPropertyPanel::apply);
    connect(cbFont, &QFontComboBox::currentFontChanged, this, &TfrPropertyPanel::apply);
    connect(edtFontSize, &QDoubleSpinBox::valueChanged, this, &TfrPropertyPanel::apply);
    for (QCheckBox *c : {cbBold, cbItalic, cbUnderline, cbStrikeOut, cbWordWrap, cbStretched})
        connect(c, &QCheckBox::toggled, this, &TfrPropertyPanel::apply);
    for (QComboBox *c : {cbHAlign, cbVAlign})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrPropertyPanel::apply);
    connect(btnTextColor, &QToolButton::clicked, this, [this] { chooseColor(btnTextColor); });
    return gbMemo;
}

QWidget *TfrPropertyPanel::buildPictureBox()
{
    gbPicture = new QGroupBox(QStringLiteral("Bild"), this);
    auto *f = new QFormLayout(gbPicture);
    edtMarker = new QLineEdit;
    edtMarker->setToolTip(QStringLiteral("z. B. [Cover] für das Cover des Films"));
    f->addRow(QStringLiteral("Platzhalter:"), edtMarker);
    cbScale = new QComboBox;
    cbScale->addItems({QStringLiteral("strecken"), QStringLiteral("Seitenverhältnis behalten"),
                       QStringLiteral("Originalgröße zentriert")});
    f->addRow(QStringLiteral("Größe:"), cbScale);
    auto *buttons = new QWidget;
    auto *bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    btnLoadPicture = new QToolButton;
    btnLoadPicture->setText(QStringLiteral("Bild laden..."));
    btnClearPicture = new QToolButton;
    btnClearPicture->setText(QStringLiteral("Bild entfernen"));
    bl->addWidget(btnLoadPicture);
    bl->addWidget(btnClearPicture);
    bl->addStretch(1);
    f->addRow(buttons);

    connect(edtMarker, &QLineEdit::textEdited, this, &TfrPropertyPanel::apply);
    connect(cbScale, &QComboBox::currentIndexChanged, this, &TfrPropertyPanel::apply);
    // A cancelled file dialog gives an empty name and changes nothing.
    connect(btnLoadPicture, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Bild laden"), QString(),
                                                          QStringLiteral("Bilder (*.png *.jpg *.jpeg *.gif *.bmp)"));
        if (!file.isEmpty() && !LoadPicture(file))
            QMessageBox::critical(this, QStringLiteral("Fehler"),
                                  QStringLiteral("Die Datei \"%1\" ist kein lesbares Bild.").arg(file));
    });
    connect(btnClearPicture, &QToolButton::clicked, this, &TfrPropertyPanel::ClearPicture);
    return gbPicture;
}

QWidget *TfrPropertyPanel::buildShapeBox()
{
    gbShape = new QGroupBox(QStringLiteral("Form"), this);
    auto *f = new QFormLayout(gbShape);
    cbShape = new QComboBox;
    cbShape->addItems({QStringLiteral("Rechteck"), QStringLiteral("Abgerundetes Rechteck"), QStringLiteral("Ellipse")});
    edtRadius = mmBox(100.0);
    edtRadius->setToolTip(QStringLiteral("Halbmesser der runden Ecken"));
    f->addRow(QStringLiteral("Art:"), cbShape);
    f->addRow(QStringLiteral("Eckenradius:"), edtRadius);
    connect(cbShape, &QComboBox::currentIndexChanged, this, &TfrPropertyPanel::apply);
    connect(edtRadius, &QDoubleSpinBox::valueChanged, this, &TfrPropertyPanel::apply);
    return gbShape;
}

void TfrPropertyPanel::showChecks()
{
    TfrView *v = m_doc->SelectedObject();
    // Fields that mean nothing for the present choice stay greyed.
    const auto *memo = v && v->Kind() == TfrViewKind::Memo ? static_cast<const TfrMemoView *>(v) : nullptr;
    // Decimals and thousands points belong to the number format, and the date pattern to the date
    // format. With no memo selected, all three stay disabled.
    edtDecimals->setEnabled(memo && memo->DisplayFormat == TfrMemoView::Format::Number);
    cbThousands->setEnabled(memo && memo->DisplayFormat == TfrMemoView::Format::Number);
    edtDateFormat->setEnabled(memo && memo->DisplayFormat == TfrMemoView::Format::Date);
    const auto *shape = v && v->Kind() == TfrViewKind::Shape ? static_cast<const TfrShapeView *>(v) : nullptr;
    // The corner radius only matters for the rounded rectangle.
    edtRadius->setEnabled(shape && shape->ShapeType == TfrShapeView::Shape::RoundRect);
    // Text errors are checked for any selected object; with no object selected, the red line is
    // cleared.
    showError(lblTextError, v ? TfrTextTemplate::CheckObject(*v) : Checked<void>());
    // The band error shows only while a band is picked and no object is selected, which is also
    // when the band box is visible.
    const TfrBand *band = m_doc->CurrentPage() ? m_doc->CurrentPage()->PickedBand(m_doc->SelectedBand()) : nullptr;
    showError(lblBandError, !v && band ? TfrTextTemplate::CheckBand(*band) : Checked<void>());
}

void TfrPropertyPanel::showColor(QToolButton *button, const QColor &color)
{
    // The color is stored first, whatever its value, so apply writes back exactly what the button
    // holds, including an invalid or transparent color.
    button->setProperty("color", color);
    QPixmap swatch(28, 14);
    // An invalid or fully transparent color shows a white swatch and the tooltip "keine".
    // QColor(Qt::transparent) has alpha 0, so it counts as no color.
    if (color.isValid() && color.alpha() > 0) {
        swatch.fill(color);
        button->setText(QString());
    } else {
        swatch.fill(Qt::white);
    }
    button->setIcon(QIcon(swatch));
    button->setToolTip(color.isValid() && color.alpha() > 0 ? color.name() : QStringLiteral("keine"));
}

void TfrPropertyPanel::chooseColor(QToolButton *button)
{
    const QColor color = QColorDialog::getColor(buttonColor(button), this, QStringLiteral("Farbe wählen"),
                                                QColorDialog::ShowAlphaChannel);
    // Cancelling the color dialog yields an invalid color, and then neither the button nor the
    // object changes.
    if (!color.isValid())
        return;
    showColor(button, color);
    apply();
}

void TfrPropertyPanel::SetTextColor(const QColor &color)
{
    showColor(btnTextColor, color);
    apply();
}

void TfrPropertyPanel::SetFrameColor(const QColor &color)
{
    showColor(btnFrameColor, color);
    apply();
}

void TfrPropertyPanel::SetFillColor(const QColor &color)
{
    // An invalid fill color is stored as transparent, which showColor shows as no fill.
    showColor(btnFillColor, color.isValid() ? color : QColor(Qt::transparent));
    apply();
}

void TfrPropertyPanel::Reload()
{
    // Set for the whole load. Each setValue, setChecked and setText below fires its change signal,
    // and apply and applyBand return at once while this flag is set, so half-filled fields are
    // never written back.
    m_loading = true;
    TfrView *v = m_doc->SelectedObject();
    const int band = m_doc->SelectedBand();
    TfrPage *page = m_doc->CurrentPage();

    // The band box shows only when a band and no object is selected. Any object gets the general
    // box plus the box of its kind.
    gbBand->setVisible(!v && band >= 0);
    gbObject->setVisible(v);
    gbMemo->setVisible(v && v->Kind() == TfrViewKind::Memo);
    gbPicture->setVisible(v && v->Kind() == TfrViewKind::Picture);
    gbShape->setVisible(v && v->Kind() == TfrViewKind::Shape);

    if (v) {
        const int count = int(m_doc->SelectedObjects().size());
        // With several objects selected, the fields show SelectedObject's values and the title
        // adds the count, e.g. "Memo1 (3 Objekte gewählt)".
        lblTitle->setText(count > 1 ? QStringLiteral("%1 (%2 Objekte gewählt)").arg(v->Name).arg(count) : v->Name);
        // Text fields are set only when they differ, so an unchanged field keeps its cursor
        // position.
        if (edtName->text() != v->Name)
            edtName->setText(v->Name);
        edtLeft->setValue(v->Rect.left());
        edtTop->setValue(v->Rect.top());
        edtWidth->setValue(v->Rect.width());
        edtHeight->setValue(v->Rect.height());
        cbFrameLeft->setChecked(v->FrameSides & TfrFrame::Left);
        cbFrameTop->setChecked(v->FrameSides & TfrFrame::Top);
        cbFrameRight->setChecked(v->FrameSides & TfrFrame::Right);
        cbFrameBottom->setChecked(v->FrameSides & TfrFrame::Bottom);
        edtFrameWidth->setValue(v->FrameWidth);
        showColor(btnFrameColor, v->FrameColor);
        showColor(btnFillColor, v->FillColor);
        if (v->Kind() == TfrViewKind::Memo) {
            auto *m = static_cast<TfrMemoView *>(v);
            const QString text = m->Memo.join(QLatin1Char('\n'));
            if (edtText->toPlainText() != text)
                edtText->setPlainText(text);
            cbFont->setCurrentFont(m->Font);
            // A font without a positive point size (pointSizeF of -1 for a pixel-sized font) shows
            // 10 pt, and apply writes that size back on the next edit.
            edtFontSize->setValue(m->Font.pointSizeF() > 0 ? m->Font.pointSizeF() : 10.0);
            cbBold->setChecked(m->Font.bold());
            cbItalic->setChecked(m->Font.italic());
            cbUnderline->setChecked(m->Font.underline());
            cbStrikeOut->setChecked(m->Font.strikeOut());
            showColor(btnTextColor, m->TextColor);
            cbHAlign->setCurrentIndex(int(m->HorzAlign));
            cbVAlign->setCurrentIndex(int(m->VertAlign));
            cbWordWrap->setChecked(m->WordWrap);
            cbStretched->setChecked(m->Stretched);
            cbFormat->setCurrentIndex(int(m->DisplayFormat));
            edtDecimals->setValue(m->FormatDecimals);
            cbThousands->setChecked(m->FormatThousands);
            if (edtDateFormat->text() != m->FormatDate)
                edtDateFormat->setText(m->FormatDate);

        } else if (v->Kind() == TfrViewKind::Picture) {
            auto *p = static_cast<TfrPictureView *>(v);
            // The marker is the memo's first line; value(0) gives an empty string when the memo
            // has no lines.
            if (edtMarker->text() != p->Memo.value(0))
                edtMarker->setText(p->Memo.value(0));
            cbScale->setCurrentIndex(int(p->ScaleMode));
        } else if (v->Kind() == TfrViewKind::Shape) {
            auto *s = static_cast<TfrShapeView *>(v);
            cbShape->setCurrentIndex(int(s->ShapeType));
            edtRadius->setValue(s->CornerRadius);
        }
    } else if (band >= 0 && page && page->Band(band)) {
        const TfrBand *b = page->Band(band);
        lblTitle->setText(TfrDesignDocument::BandCaption(b->Type));
        // The entry is found by its type, so list order does not matter. A type missing from the
        // list gives index -1, which leaves the combo empty.
        cbBandType->setCurrentIndex(cbBandType->findData(int(b->Type)));
        edtBandHeight->setValue(b->Height);
        cbReprint->setChecked(b->ReprintOnNewPage);
        if (edtCondition->text() != b->Condition)
            edtCondition->setText(b->Condition);
        cbSortRecords->setChecked(b->SortRecords);
        cbNewPage->setChecked(b->StartNewPage);
        cbKeepTogether->setChecked(b->KeepTogether);
        // Only what the engine uses for the kind of band.
        const bool group = b->Type == TfrBandType::GroupHeader;
        // The reprint box is offered for group and master headers; the condition, sorting, new
        // page and keep-together fields only for group headers.
        cbReprint->setVisible(group || b->Type == TfrBandType::MasterHeader);
        for (QWidget *w : std::initializer_list<QWidget *>{edtCondition, cbSortRecords, cbNewPage, cbKeepTogether})
            w->setVisible(group);
        // The form's label for the condition is a separate widget and must be hidden with its
        // field, or "Gruppieren nach:" would stay on its own.
        if (auto *form = qobject_cast<QFormLayout *>(gbBand->layout()))
            if (QWidget *label = form->labelForField(edtCondition))
                label->setVisible(group);
    } else {
        lblTitle->setText(QStringLiteral("Keine Auswahl"));
    }
    showChecks();
    m_loading = false;
}

void TfrPropertyPanel::apply()
{
    TfrView *v = m_doc->SelectedObject();
    // Nothing is written while loading, or when no object is selected; band fields go through
    // applyBand.
    if (m_loading || !v)
        return;
    // Set so that a Changed signal raised while writing does not reload fields that are still
    // being edited.
    m_loading = true;
    const QString name = edtName->text().trimmed();
    // A blank name is ignored, so the object keeps its old name.
    if (!name.isEmpty())
        v->Name = name;
    v->Rect = QRectF(edtLeft->value(), edtTop->value(), edtWidth->value(), edtHeight->value());
    // Each checked side adds its TfrFrame flag; left and bottom checked give Left | Bottom.
    v->FrameSides = (cbFrameLeft->isChecked() ? TfrFrame::Left : 0) | (cbFrameTop->isChecked() ? TfrFrame::Top : 0)
                    | (cbFrameRight->isChecked() ? TfrFrame::Right : 0)
                    | (cbFrameBottom->isChecked() ? TfrFrame::Bottom : 0);
    v->FrameWidth = edtFrameWidth->value();
    v->FrameColor = buttonColor(btnFrameColor);
    v->FillColor = buttonColor(btnFillColor);
    if (v->Kind() == TfrViewKind::Memo) {
        auto *m = static_cast<TfrMemoView *>(v);
        const QString text = edtText->toPlainText();
        // An empty text field becomes an empty memo rather than one empty line, the reverse of
        // Reload's join.
        m->Memo = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        QFont f = cbFont->currentFont();
        f.setPointSizeF(edtFontSize->value());
        f.setBold(cbBold->isChecked());
        f.setItalic(cbItalic->isChecked());
        f.setUnderline(cbUnderline->isChecked());
        f.setStrikeOut(cbStrikeOut->isChecked());
        m->Font = f;
        m->TextColor = buttonColor(btnTextColor);
        // qMax turns the -1 of a combo with no current item into the first value instead of an
        // enum value of -1.
        m->HorzAlign = TfrMemoView::HAlign(qMax(0, cbHAlign->currentIndex()));
        m->VertAlign = TfrMemoView::VAlign(qMax(0, cbVAlign->currentIndex()));
        m->WordWrap = cbWordWrap->isChecked();
        m->Stretched = cbStretched->isChecked();
        m->DisplayFormat = TfrMemoView::Format(qMax(0, cbFormat->currentIndex()));
        m->FormatDecimals = edtDecimals->value();
        m->FormatThousands = cbThousands->isChecked();
        m->FormatDate = edtDateFormat->text();
    } else if (v->Kind() == TfrViewKind::Picture) {
        auto *p = static_cast<TfrPictureView *>(v);
        // The marker is the first memo line; further lines stay.
        QStringList memo = p->Memo;
        if (memo.isEmpty())
            memo << QString();
        memo[0] = edtMarker->text();
        // A marker cleared in a one-line memo leaves no lines: {""} becomes {}, while {"", "x"}
        // keeps both lines.
        if (memo.size() == 1 && memo.first().isEmpty())
            memo.clear();
        p->Memo = memo;
        p->ScaleMode = TfrPictureView::Scale(qMax(0, cbScale->currentIndex()));
    } else if (v->Kind() == TfrViewKind::Shape) {
        auto *s = static_cast<TfrShapeView *>(v);
        s->ShapeType = TfrShapeView::Shape(qMax(0, cbShape->currentIndex()));
        s->CornerRadius = edtRadius->value();
    }
    lblTitle->setText(v->Name);
    m_doc->SetObjectRect(v, v->Rect); // keeps the minimum sizes; marks the change
    commit(QStringLiteral("Eigenschaften ändern"));
    // Runs after writing, so a changed format enables its fields and new text is checked at once.
    showChecks();
    m_loading = false;
}

void TfrPropertyPanel::commit(const QString &name)
{
    // Typing into one field is one step of the history, not one per key.
    const QObject *field = sender();
    // The key joins the field with the selection, so the same field on another object or band
    // starts a new step. Typing in edtText with page 0, band 2 and object 2.1 selected gives
    // "edtText@0/2/2.1".
    const TfrDesignSelection where = m_doc->SelectionState();
    QString key = field ? field->objectName() : QString();
    // A field without an object name is told apart by its address. With no sender the key stays
    // empty.
    if (key.isEmpty() && field)
        key = QString::number(quintptr(field));
    if (!key.isEmpty()) {
        key += QStringLiteral("@%1/%2").arg(where.Page).arg(where.Band);
        for (const auto &[b, k] : where.Objects)
            key += QStringLiteral("/%1.%2").arg(b).arg(k);
    }
    m_doc->Commit(name, key);
}

void TfrPropertyPanel::applyBand()
{
    TfrPage *page = m_doc->CurrentPage();
    const int band = m_doc->SelectedBand();
    // Runs only while a band, and no object, is selected and the index names a band of the current
    // page.
    if (m_loading || m_doc->SelectedObject() || !page || !page->PickedBand(band))
        return;
    m_loading = true;
    TfrBand *b = page->Band(band);
    // A type the band rules refuse is reported by the document; Reload shows
    // the band as it is.
    m_doc->SetBandType(band, TfrBandType(cbBandType->currentData().toInt()));
    b->ReprintOnNewPage = cbReprint->isChecked();
    b->Condition = edtCondition->text();
    b->SortRecords = cbSortRecords->isChecked();
    b->StartNewPage = cbNewPage->isChecked();
    b->KeepTogether = cbKeepTogether->isChecked();
    lblTitle->setText(TfrDesignDocument::BandCaption(b->Type));
    m_doc->SetBandHeight(band, edtBandHeight->value());
    commit(QStringLiteral("Band ändern"));
    // Cleared before Reload because Reload sets and clears the flag itself. The Changed signals
    // raised by these writes were ignored, so this call is the one reload.
    m_loading = false;
    // Shows the fields of the (new or refused) kind of band, and the check.
    Reload();
}

bool TfrPropertyPanel::InsertVariable(const QString &name)
{
    TfrView *v = m_doc->SelectedObject();
    if (!v || v->Kind() != TfrViewKind::Memo)
        return false;
    // The text goes in at the cursor of edtText. Its textChanged signal runs apply, which writes
    // the memo and commits, so "Titel" becomes "[Titel]" in the object.
    edtText->insertPlainText(QLatin1Char('[') + name + QLatin1Char(']'));
    return true;
}

bool TfrPropertyPanel::LoadPicture(const QString &fileName)
{
    TfrView *v = m_doc->SelectedObject();
    if (!v || v->Kind() != TfrViewKind::Picture)
        return false;
    // A missing or unreadable file yields a null image; the object is then left unchanged and
    // false is returned.
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    static_cast<TfrPictureView *>(v)->Picture = image;
    // The picture field is not handled by apply, so the change is announced and committed here
    // directly.
    m_doc->NotifyChanged();
    m_doc->Commit(QStringLiteral("Bild laden"));
    return true;
}

void TfrPropertyPanel::ClearPicture()
{
    TfrView *v = m_doc->SelectedObject();
    if (!v || v->Kind() != TfrViewKind::Picture)
        return;
    // Clearing stores a null image; the picture object itself stays.
    static_cast<TfrPictureView *>(v)->Picture = QImage();
    m_doc->NotifyChanged();
    m_doc->Commit(QStringLiteral("Bild entfernen"));
}
