#pragma once
#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class TfrDesignDocument;
class TfrView;

// The designer's property panel for the selection: a band's type, height and
// repeat flag (a group header's condition, new page and keep-together), or
// an object's name, position and size, frame and fill, and for a memo its
// text lines, font, colour, alignment, wrapping, stretch mode and display
// format, for a picture its marker line, scaling and embedded picture, for
// a shape its kind and corner radius. Every change goes into the report at
// once, as a step of the undo history; a text or condition the engine
// could not read is named under its field while it is typed.
class TfrPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TfrPropertyPanel(TfrDesignDocument *document, QWidget *parent = nullptr);

    // Shows the selection's values again.
    void Reload();
    // Puts "[name]" at the memo text's cursor; false without a selected memo.
    bool InsertVariable(const QString &name);

    // Colour choices without the colour dialog.
    void SetTextColor(const QColor &color);
    void SetFrameColor(const QColor &color);
    // An invalid or transparent colour means no fill.
    void SetFillColor(const QColor &color);
    // Embeds a picture file into the selected picture object; false when
    // the file is no readable picture.
    bool LoadPicture(const QString &fileName);
    void ClearPicture();

    QLabel *lblTitle = nullptr;
    // band
    QGroupBox *gbBand = nullptr;
    QComboBox *cbBandType = nullptr;
    QDoubleSpinBox *edtBandHeight = nullptr;
    QCheckBox *cbReprint = nullptr;
    QLineEdit *edtCondition = nullptr;
    QCheckBox *cbSortRecords = nullptr;
    QCheckBox *cbNewPage = nullptr;
    QCheckBox *cbKeepTogether = nullptr;
    QLabel *lblBandError = nullptr;
    // every object
    QGroupBox *gbObject = nullptr;
    QLineEdit *edtName = nullptr;
    QDoubleSpinBox *edtLeft = nullptr;
    QDoubleSpinBox *edtTop = nullptr;
    QDoubleSpinBox *edtWidth = nullptr;
    QDoubleSpinBox *edtHeight = nullptr;
    QCheckBox *cbFrameLeft = nullptr;
    QCheckBox *cbFrameTop = nullptr;
    QCheckBox *cbFrameRight = nullptr;
    QCheckBox *cbFrameBottom = nullptr;
    QDoubleSpinBox *edtFrameWidth = nullptr;
    QToolButton *btnFrameColor = nullptr;
    QToolButton *btnFillColor = nullptr;
    // memo
    QGroupBox *gbMemo = nullptr;
    QPlainTextEdit *edtText = nullptr;
    QFontComboBox *cbFont = nullptr;
    QDoubleSpinBox *edtFontSize = nullptr;
    QCheckBox *cbBold = nullptr;
    QCheckBox *cbItalic = nullptr;
    QCheckBox *cbUnderline = nullptr;
    QCheckBox *cbStrikeOut = nullptr;
    QToolButton *btnTextColor = nullptr;
    QComboBox *cbHAlign = nullptr;
    QComboBox *cbVAlign = nullptr;
    QCheckBox *cbWordWrap = nullptr;
    QCheckBox *cbStretched = nullptr;
    QLabel *lblTextError = nullptr;
    QComboBox *cbFormat = nullptr;
    QSpinBox *edtDecimals = nullptr;
    QCheckBox *cbThousands = nullptr;
    QLineEdit *edtDateFormat = nullptr;
    // shape
    QGroupBox *gbShape = nullptr;
    QComboBox *cbShape = nullptr;
    QDoubleSpinBox *edtRadius = nullptr;
    // picture
    QGroupBox *gbPicture = nullptr;
    QLineEdit *edtMarker = nullptr;
    QComboBox *cbScale = nullptr;
    QToolButton *btnLoadPicture = nullptr;
    QToolButton *btnClearPicture = nullptr;

private:
    void build();
    QWidget *buildObjectBox();
    QWidget *buildMemoBox();
    QWidget *buildPictureBox();
    QWidget *buildShapeBox();
    // The engine's checks of the text or condition, and which fields apply.
    void showChecks();
    void apply();
    void applyBand();
    void commit(const QString &name);
    void showColor(QToolButton *button, const QColor &color);
    void chooseColor(QToolButton *button);

    TfrDesignDocument *m_doc;
    bool m_loading = false;
};
