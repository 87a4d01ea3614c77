#include "preview/TfrDesignIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace TfrDesignIcons {

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kBlue(0x2a, 0x6f, 0xd0);
const QColor kPaper(0xfa, 0xfa, 0xfa);
const QColor kFill(0xb8, 0xd0, 0xf0);

// All drawing is on a 24 x 24 grid, scaled to the pixmap.
void sheet(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void arrowHead(QPainter &p, QPointF tip, QPointF dir)
{
    const QPointF n(-dir.y(), dir.x());
    QPolygonF head{tip, tip - dir * 4 + n * 3, tip - dir * 4 - n * 3};
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

void curvedArrow(QPainter &p, bool back)
{
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (back) {
        path.moveTo(19, 18);
        path.cubicTo(20, 9, 12, 6, 6, 10);
    } else {
        path.moveTo(5, 18);
        path.cubicTo(4, 9, 12, 6, 18, 10);
    }
    p.drawPath(path);
    arrowHead(p, back ? QPointF(5, 11) : QPointF(19, 11), back ? QPointF(-0.8, 0.6) : QPointF(0.8, 0.6));
}

void box(QPainter &p, const QRectF &r, const QColor &fill = kFill)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(fill);
    p.drawRect(r);
}

void guide(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(QPen(kBlue, 1.6));
    p.drawLine(a, b);
}

void magnifier(QPainter &p, bool plus)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(kBlue, 2));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (plus)
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void draw(QPainter &p, TIcon which)
{
    switch (which) {
    case TIcon::New:
        sheet(p, QRectF(5, 2.5, 14, 19));
        break;
    case TIcon::Open: {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xe8, 0xc0, 0x60));
        p.drawPolygon(QPolygonF{{2.5, 6}, {9, 6}, {11, 8}, {20, 8}, {20, 19.5}, {2.5, 19.5}});
        p.setBrush(QColor(0xf5, 0xd5, 0x80));
        p.drawPolygon(QPolygonF{{2.5, 19.5}, {6, 11}, {22.5, 11}, {19.5, 19.5}});
        break;
    }
    case TIcon::Save:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    case TIcon::Undo: curvedArrow(p, true); break;
    case TIcon::Redo: curvedArrow(p, false); break;
    case TIcon::Cut:
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        p.drawLine(QPointF(9, 16), QPointF(17, 3));
        p.drawLine(QPointF(15, 16), QPointF(7, 3));
        break;
    case TIcon::Copy:
        sheet(p, QRectF(3, 2.5, 11, 14));
        sheet(p, QRectF(10, 7.5, 11, 14));
        break;
    case TIcon::Paste:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xc8, 0x96, 0x50));
        p.drawRoundedRect(QRectF(3, 4, 14, 17), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 2.5, 6, 3.5));
        sheet(p, QRectF(10, 9, 11, 13));
        break;
    case TIcon::Delete:
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case TIcon::Select:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{{7, 3}, {7, 19}, {11, 15}, {14, 21.5}, {16.5, 20.5}, {13.5, 14}, {19, 14}});
        break;
    case TIcon::Memo: {
        box(p, QRectF(3, 4, 18, 16), kPaper);
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(3, 4, 18, 16), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case TIcon::Picture:
        box(p, QRectF(3, 4, 18, 16), QColor(0xd8, 0xec, 0xff));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x90, 0x40));
        p.drawPolygon(QPolygonF{{4, 19}, {10, 10}, {14, 15}, {16, 12}, {20, 19}});
        p.setBrush(QColor(0xf0, 0xc0, 0x20));
        p.drawEllipse(QPointF(16.5, 8), 2, 2);
        break;
    case TIcon::Line:
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case TIcon::Shape:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kFill);
        p.drawRoundedRect(QRectF(2.5, 3, 12, 10), 3, 3);
        p.setBrush(QColor(0xf0, 0xc0, 0x80));
        p.drawEllipse(QRectF(9, 10, 12.5, 11));
        break;
    case TIcon::AlignLeft:
        guide(p, {3, 2}, {3, 22});
        box(p, QRectF(4, 5, 14, 5));
        box(p, QRectF(4, 14, 9, 5));
        break;
    case TIcon::AlignRight:
        guide(p, {21, 2}, {21, 22});
        box(p, QRectF(6, 5, 14, 5));
        box(p, QRectF(11, 14, 9, 5));
        break;
    case TIcon::AlignTop:
        guide(p, {2, 3}, {22, 3});
        box(p, QRectF(5, 4, 5, 14));
        box(p, QRectF(14, 4, 5, 9));
        break;
    case TIcon::AlignBottom:
        guide(p, {2, 21}, {22, 21});
        box(p, QRectF(5, 6, 5, 14));
        box(p, QRectF(14, 11, 5, 9));
        break;
    case TIcon::AlignHorzCenter:
        box(p, QRectF(4, 5, 16, 5));
        box(p, QRectF(7, 14, 10, 5));
        guide(p, {12, 2}, {12, 22});
        break;
    case TIcon::AlignVertCenter:
        box(p, QRectF(5, 4, 5, 16));
        box(p, QRectF(14, 7, 5, 10));
        guide(p, {2, 12}, {22, 12});
        break;
    case TIcon::SameWidth:
        box(p, QRectF(5, 4, 14, 5));
        box(p, QRectF(5, 15, 14, 5));
        p.setPen(QPen(kBlue, 1.4));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        arrowHead(p, {4, 12}, {-1, 0});
        arrowHead(p, {20, 12}, {1, 0});
        break;
    case TIcon::SameHeight:
        box(p, QRectF(4, 5, 5, 14));
        box(p, QRectF(15, 5, 5, 14));
        p.setPen(QPen(kBlue, 1.4));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        arrowHead(p, {12, 4}, {0, -1});
        arrowHead(p, {12, 20}, {0, 1});
        break;
    case TIcon::SpreadHorz:
        for (double x : {2.5, 10.0, 17.5})
            box(p, QRectF(x, 8, 4, 8));
        break;
    case TIcon::SpreadVert:
        for (double y : {2.5, 10.0, 17.5})
            box(p, QRectF(8, y, 8, 4));
        break;
    case TIcon::ToFront:
        box(p, QRectF(3, 3, 11, 11), kPaper);
        box(p, QRectF(10, 10, 11, 11), kBlue);
        break;
    case TIcon::ToBack:
        box(p, QRectF(10, 10, 11, 11), kBlue);
        box(p, QRectF(3, 3, 11, 11), kPaper);
        break;
    case TIcon::ZoomIn: magnifier(p, true); break;
    case TIcon::ZoomOut: magnifier(p, false); break;
    case TIcon::Preview:
        sheet(p, QRectF(3, 2.5, 14, 19));
        p.setPen(QPen(kInk, 1));
        for (double y : {7.0, 10.0, 13.0})
            p.drawLine(QPointF(6, y), QPointF(14, y));
        p.setPen(QPen(kBlue, 2));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
        p.drawLine(QPointF(18.5, 18.5), QPointF(22, 22));
        break;
    case TIcon::Band:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xe0, 0xe0, 0xe0));
        p.drawRect(QRectF(2.5, 5, 19, 4));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 9, 19, 10));
        break;
    }
}

QPixmap render(TIcon which, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p, which);
    return pm;
}

} // namespace

QIcon Icon(TIcon which)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(which, size));
    return icon;
}

} // namespace TfrDesignIcons
