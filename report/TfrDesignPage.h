#pragma once
#include "report/TfrDesignDocument.h"

#include <QWidget>

// The designer's page view: the page with its margins, the bands under
// their caption strips and the objects as they will print. The mouse
// selects objects and bands, moves objects (also onto another band),
// resizes them at their bottom-right handle and bands at their bottom edge,
// and draws new objects with the current tool. Delete removes the
// selection; the arrow keys nudge the selected object.
class TfrDesignPage : public QWidget
{
    Q_OBJECT
public:
    enum class TTool { Select, Memo, Picture, Line };

    explicit TfrDesignPage(TfrDesignDocument *document, QWidget *parent = nullptr);

    TfrDesignDocument *Document() const { return m_doc; }

    TTool Tool() const { return m_tool; }
    void SetTool(TTool tool);

    // Zoom in percent (100 = real size on the screen).
    double Zoom() const { return m_zoom; }
    void SetZoom(double percent);
    double PixelsPerMm() const;
    QPointF ToMm(const QPointF &pixels) const;
    QPointF ToPixels(const QPointF &mm) const;

    QSize sizeHint() const override;

signals:
    // A new object was drawn (the tool returns to Select afterwards).
    void ObjectCreated(TfrView *view);
    void ToolChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class TDrag { None, Move, Resize, BandHeight, Create };

    void layoutChanged();
    void paintBands(QPainter &p);
    void paintObjects(QPainter &p);
    void paintSelection(QPainter &p);

    TfrDesignDocument *m_doc;
    TTool m_tool = TTool::Select;
    double m_zoom = 100.0;
    TDrag m_drag = TDrag::None;
    QPointF m_pressMm;         // where the drag began
    QRectF m_startRect;        // the dragged object's rectangle then (band mm)
    QPointF m_startTopLeft;    // its top-left on the design page
    int m_dragBand = -1;
    double m_startHeight = 0;  // the band's height then
    QRectF m_rubber;           // a new object being drawn (design page mm)
};
