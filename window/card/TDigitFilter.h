#pragma once
#include <QObject>

// Lets only the digits 0..9 and backspace be typed into the edit box it is
// installed on. Every other typed character is dropped, control characters
// included, so the copy, cut and paste shortcuts do nothing there either.
// Keys that type nothing (cursor movement, Delete, Tab, Enter) pass, and so
// does text that arrives another way, such as the context menu's paste.
class TDigitFilter : public QObject
{
    Q_OBJECT
public:
    explicit TDigitFilter(QObject *parent = nullptr);

    // True when the key press would be let through.
    static bool Accepts(const class QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
