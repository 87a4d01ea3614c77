#pragma once
#include <QDateEdit>

// A date edit that can hold "no date". No date is day zero (30.12.1899), the
// edit's minimum, and is shown as an empty box. Delete or Backspace over the
// whole text clears the date; stepping up or down from no date starts at
// today.
class TNoDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TNoDateEdit(QWidget *parent = nullptr);

    bool IsNoDate() const;
    void SetNoDate();

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
