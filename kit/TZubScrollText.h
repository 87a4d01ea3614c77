#pragma once
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Lines of text that scroll slowly upwards through the control, over and
// over, once started.
class TZubScrollText : public QWidget
{
    Q_OBJECT
public:
    explicit TZubScrollText(QWidget *parent = nullptr);

    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList &lines);

    void Start();
    void Stop();
    bool Active() const { return m_timer.isActive(); }

    // How far the text has moved up; it starts just below the bottom edge.
    int Offset() const { return m_offset; }
    // One step of the scrolling (what the timer does).
    void Step();

    // The font a line is drawn in: the control's own, made just small
    // enough for a line that would not fit between the edges otherwise.
    QFont LineFont(const QString &line) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textHeight() const;

    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
};
