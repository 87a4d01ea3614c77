#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;
class QPrinter;
class TfrPreparedPages;
class TfrShapeView;
class TfrView;
struct TfrPreparedPage;

// Draws prepared pages through QPainter on any paint device.
class TfrRenderer
{
public:
    // Draws the page's objects so that the whole page fills target (device
    // coordinates of the painter). The page background is left to the caller.
    static void RenderPage(QPainter &painter, const TfrPreparedPage &page, const QRectF &target);
    // The page on a white image of the given resolution.
    static QImage RenderToImage(const TfrPreparedPage &page, double dpi);
    // Prints pages fromPage..toPage (1-based, toPage 0 = last), each on paper
    // of its own size and orientation.
    static bool Print(const TfrPreparedPages &pages, QPrinter &printer, int fromPage = 1, int toPage = 0);

private:
    static void renderView(QPainter &painter, const TfrView &view);
    static void renderShape(QPainter &painter, const TfrShapeView &shape, const QRectF &r);
};
