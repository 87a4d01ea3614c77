#pragma once
#include <QFrame>

#include <functional>

class QToolButton;
class TZubEdit;

// A number field with up and down arrows. The arrows hold a position within
// Min .. Max; the edit always shows that position, except that it may be
// left empty when AllowEmpty is set (Value then reads EmptyValue). Every
// change of the edit is normalised at once: text that is no number in range
// is replaced by the last valid position.
class TZubSpinEdit : public QFrame
{
    Q_OBJECT
public:
    explicit TZubSpinEdit(QWidget *parent = nullptr);

    QString Text() const;
    // Takes a non-empty text only when it reads as an integer within
    // Min .. Max; an empty text only when AllowEmpty is set.
    void SetText(const QString &text);

    qint16 Value() const;
    // Moves the arrows to the value (held within Min .. Max) and shows it;
    // with AllowEmpty, EmptyValue empties the edit instead.
    void SetValue(qint16 value);

    qint16 Min() const { return m_min; }
    void SetMin(qint16 min);
    qint16 Max() const { return m_max; }
    void SetMax(qint16 max);
    qint16 EmptyValue() const { return m_emptyValue; }
    void SetEmptyValue(qint16 value) { m_emptyValue = value; }
    bool AllowEmpty() const { return m_allowEmpty; }
    void SetAllowEmpty(bool allow) { m_allowEmpty = allow; }

    // Whether Tab stops in the inner edit (off unless set).
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    TZubEdit *Edit() const { return m_edit; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

    // One step of the arrows (the arrow buttons and the Up/Down keys).
    void Step(int delta);

    QSize sizeHint() const override;

    // Fired after each change of the edit, once its text is normalised.
    std::function<void(TZubSpinEdit *sender)> OnChange;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editChanged(const QString &text);
    bool readNumber(const QString &text, int &value) const;
    void focusEdit();

    TZubEdit *m_edit = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    qint16 m_position = 0;
    qint16 m_min = 0;
    qint16 m_max = 9999;
    qint16 m_emptyValue = -1;
    bool m_allowEmpty = false;
};
