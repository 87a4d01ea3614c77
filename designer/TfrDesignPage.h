#pragma once
#include "designer/TfrDesignDocument.h"
#include "report/TfrMemoView.h"

#include <QWidget>

// The designer's page view: the page with its margins, the bands under
// their caption strips and the objects as they will print. The mouse
// selects objects (Shift+click adds and removes, a drag over empty space
// selects all it touches) and bands, moves the selection (also onto another
// band), resizes it at the bottom-right handle and bands at their bottom
// edge, and draws new objects with the current tool. Moves snap to the
// grid; Alt held while dragging moves freely. The arrow keys move the
// selection one grid step (Ctrl: a tenth of a millimetre), with Shift they
// resize it. Each finished gesture is one step of the undo history.
class TfrDesignPage : public QWidget
{
    Q_OBJECT
public:
    enum class TTool { Select, Memo, Picture, Line, Shape };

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

    // A sentence for the designer's hint line when objects of the current
    // page reach below the bottom of their band (the selected one named
    // first): the band grows by as much when it prints. Empty otherwise.
    QString OverhangHint() const;
    // How a text is aligned on the design page: a right-aligned or centred
    // line wider than its box shows its start ("[Numm" rather than
    // "ummer]"), since there the field's name matters, not where its value
    // will end.
    static TfrMemoView::HAlign DesignAlignment(const TfrMemoView &memo);

    static constexpr double GridStep = 0.5; // mm
    static constexpr double FineStep = 0.1; // mm

signals:
    // A new object was drawn (the tool returns to Select afterwards).
    void ObjectCreated(TfrView *view);
    void ToolChanged();
    // A double click on an object.
    void ObjectActivated(TfrView *view);
    // The context menu is wanted at a global position; the click has
    // selected what lies there already.
    void ContextMenuWanted(const QPoint &globalPos);
    void ZoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Ctrl+wheel zooms; the plain wheel scrolls the page as usual.
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class TDrag { None, Move, Resize, BandHeight, Create, Rubber };

    void layoutChanged();
    void paintBands(QPainter &p);
    void paintObjects(QPainter &p, const QRectF &exposed);
    void paintSelection(QPainter &p);

    TfrDesignDocument *m_doc;
    TTool m_tool = TTool::Select;
    double m_zoom = 100.0;
    TDrag m_drag = TDrag::None;
    QPointF m_pressMm;         // where the drag began
    QPointF m_startTopLeft;    // the grabbed object's top-left on the design page
    int m_dragBand = -1;
    double m_startHeight = 0;  // the band's height then
    QRectF m_rubber;           // a new object or a selection frame being drawn (design page mm)
    bool m_rubberAdds = false; // Shift held: the frame adds to the selection
};
