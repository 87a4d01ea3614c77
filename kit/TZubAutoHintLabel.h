#pragma once
#include <QLabel>

// The hint line along the bottom of a dialog: shows the long hint of the
// control under the mouse and clears itself over a control without a hint.
// Controls get their hint through SetHint (ZubCommon.h), which puts the long
// part into the status tip that Qt announces when the mouse enters and
// leaves a widget; the label listens for those announcements in its window.
class TZubAutoHintLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TZubAutoHintLabel(QWidget *parent = nullptr);

    // Takes a hint announced in the window as the caption when the label is
    // enabled and visible; answers whether it did.
    bool ExecuteAction(const QString &hint);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    QWidget *m_watched = nullptr;
};
