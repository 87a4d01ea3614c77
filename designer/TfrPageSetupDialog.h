#pragma once
#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class TfrPage;

// "Seite einrichten": paper size (a named format or custom measures),
// orientation and the four margins of a template page, in millimetres.
class TfrPageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TfrPageSetupDialog(QWidget *parent = nullptr);

    void LoadFrom(const TfrPage &page);
    void ApplyTo(TfrPage &page) const;

    // Shows the dialog for page and applies it on OK.
    static bool Execute(TfrPage &page, QWidget *parent = nullptr);

    QComboBox *cbPaper = nullptr;
    QDoubleSpinBox *edtPaperWidth = nullptr;
    QDoubleSpinBox *edtPaperHeight = nullptr;
    QRadioButton *rbPortrait = nullptr;
    QRadioButton *rbLandscape = nullptr;
    QDoubleSpinBox *edtMarginLeft = nullptr;
    QDoubleSpinBox *edtMarginTop = nullptr;
    QDoubleSpinBox *edtMarginRight = nullptr;
    QDoubleSpinBox *edtMarginBottom = nullptr;

private:
    void paperChosen(int index);
    void sizeEdited();
};
