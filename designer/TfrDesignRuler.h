#pragma once
#include <QWidget>

class TfrDesignPage;

// A ruler beside the designer's page view, in millimetres from the paper's
// edge: a tick per millimetre where there is room, longer ones every 5 mm
// and a number every centimetre. It follows the page's zoom and scrolling
// (its owner calls update()) and shades the extent of the selection.
class TfrDesignRuler : public QWidget
{
    Q_OBJECT
public:
    TfrDesignRuler(Qt::Orientation orientation, TfrDesignPage *page, QWidget *parent = nullptr);

    Qt::Orientation Orientation() const { return m_orientation; }
    // Pixels from the ruler's start to the paper's edge.
    double Origin() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    TfrDesignPage *m_page;
};
