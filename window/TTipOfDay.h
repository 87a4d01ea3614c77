#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip-of-the-day window of the main window: a header, one tip at a time,
// a check box that says whether the tips open when the program starts, and
// the buttons "Nächster Tip" and "Schließen". It is shown without blocking
// the main window; the main window takes the check box back into the
// settings when the tips are closed.
class TTipOfDay : public QDialog
{
    Q_OBJECT
public:
    explicit TTipOfDay(QWidget *parent = nullptr);

    // The tips in the order "Nächster Tip" walks through them.
    static QStringList DefaultTips();
    QStringList Tips;

    // Whether the tips open at start-up; shown by the check box.
    bool ShowAtStartup() const;
    void SetShowAtStartup(bool on);

    // Index of the tip on show; the next tip after the last is the first.
    int CurrentTip() const { return m_current; }
    void ShowTip(int index);
    void NextTip();

    QLabel *lblHeader = nullptr;
    QLabel *lblTip = nullptr;
    QCheckBox *cbZeigeTips = nullptr;
    QPushButton *btnNaechster = nullptr;
    QPushButton *btnSchliessen = nullptr;

private:
    int m_current = 0;
};
