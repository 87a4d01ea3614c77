#pragma once
#include <QFrame>

#include <functional>

class QLineEdit;
class QToolButton;

// An edit with a small browse button at its right edge (folders, files).
class TZubButtonEdit : public QFrame
{
    Q_OBJECT
public:
    explicit TZubButtonEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // "tooltip|long text" of the browse button.
    void SetButtonHint(const QString &hint);
    // Whether Tab stops in the inner edit.
    void SetTabStop(bool tabStop);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }

    QSize sizeHint() const override;

    // Fired on each change of the edit's text.
    std::function<void(TZubButtonEdit *sender)> OnChange;
    // Fired when the browse button is clicked, once the edit has the focus.
    std::function<void(TZubButtonEdit *sender)> OnButtonClick;

private:
    void buttonClicked();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
};
