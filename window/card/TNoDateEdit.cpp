/*
 * Builds "no date" into QDateEdit by using its minimum date as the empty value, which a blank
 * special-value text displays. The step, key and calendar-show handlers each check IsNoDate before
 * doing their normal work.
 */
#include "window/card/TNoDateEdit.h"

#include "window/card/ShortDate.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

TNoDateEdit::TNoDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The minimum must be set before SetNoDate, because no date is simply whatever the minimum is.
    setMinimumDate(ShortDate::DayZero());
    setMaximumDate(QDate(9999, 12, 31));
    // The special text must not be empty, or Qt ignores it; a blank looks empty.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // Without a date the calendar would open in December 1899.
    calendarWidget()->installEventFilter(this);
    SetNoDate();
}

bool TNoDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Only the popup calendar's Show while no date is held is handled: the page moves to today's
    // month, but the date is not changed.
    if (watched == calendarWidget() && event->type() == QEvent::Show && IsNoDate()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

bool TNoDateEdit::IsNoDate() const
{
    return date() == minimumDate();
}

void TNoDateEdit::SetNoDate()
{
    setDate(minimumDate());
}

void TNoDateEdit::stepBy(int steps)
{
    // Any step, up or down and of any size, leaves no date for today rather than minimum + steps.
    if (IsNoDate()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

void TNoDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Outside this case the keys edit the text as usual, so a partly selected date is not cleared.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (IsNoDate() || lineEdit()->selectedText() == lineEdit()->text())) {
        SetNoDate();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
