#pragma once
#include <QWidget>

class QTimer;

// The busy sign of the film database window: a ring of dots that turns while
// the browser downloads.
class TFilmDBAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit TFilmDBAnimation(QWidget *parent = nullptr);

    void Start();
    void Stop();
    bool Active() const;
    int Frame() const { return m_frame; }

    QSize sizeHint() const override { return QSize(34, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_frame = 0;
};
