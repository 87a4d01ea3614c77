#include "retrieval/ScriptToolIcons.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>

#include <functional>

namespace {
using Painter = std::function<void(QPainter &)>;

QIcon drawn(const Painter &paint)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    p.end();
    return QIcon(pm);
}

void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// A filled shape with a light halo and a dark edge: it stands out on the
// light bars of the platform and on the dark bars of a skin alike.
void contrasted(QPainter &p, const QPainterPath &shape, const QColor &fill)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 210), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
    p.setBrush(fill);
    p.setPen(QPen(fill.darker(260), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
}

// The drawn pictures for commands the style has none for, and for the run
// commands, whose style pictures are dark and vanish on a dark bar.
QIcon drawnIcon(const QString &name)
{
    if (name == QLatin1String("ActionAllRun"))
        return drawn([](QPainter &p) {
            QPainterPath path;
            path.moveTo(4, 2.5);
            path.lineTo(13.5, 8);
            path.lineTo(4, 13.5);
            path.closeSubpath();
            contrasted(p, path, QColor(0x3c, 0xc8, 0x50));
        });
    if (name == QLatin1String("ActionAllPause"))
        return drawn([](QPainter &p) {
            QPainterPath path;
            path.addRect(QRectF(3.5, 2.5, 3.5, 11));
            path.addRect(QRectF(9, 2.5, 3.5, 11));
            contrasted(p, path, QColor(0xf2, 0xb6, 0x2c));
        });
    if (name == QLatin1String("ActionAllStop"))
        return drawn([](QPainter &p) {
            QPainterPath path;
            path.addRect(QRectF(3, 3, 10, 10));
            contrasted(p, path, QColor(0xe8, 0x4a, 0x3c));
        });
    if (name == QLatin1String("ActionEditCopy"))
        return drawn([](QPainter &p) {
            page(p, QRectF(1.5, 1.5, 8, 10));
            page(p, QRectF(6.5, 4.5, 8, 10));
        });
    if (name == QLatin1String("ActionEditCut"))
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
            p.drawLine(QPointF(4, 1), QPointF(11, 10));
            p.drawLine(QPointF(12, 1), QPointF(5, 10));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xb0, 0x20, 0x20), 1.4));
            p.drawEllipse(QPointF(4, 12.5), 2.5, 2.5);
            p.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
        });
    if (name == QLatin1String("ActionEditPaste"))
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
            p.setBrush(QColor(0xc8, 0x96, 0x50));
            p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1.5, 1.5);
            page(p, QRectF(6.5, 6.5, 8, 8));
        });
    if (name == QLatin1String("ActionEditFind"))
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
            p.setBrush(QColor(0xd8, 0xe8, 0xff));
            p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.4));
            p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        });
    if (name == QLatin1String("ActionScriptToggleBreak"))
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
            p.setBrush(QColor(0xe0, 0x20, 0x20));
            p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
        });
    if (name == QLatin1String("ActionScriptAddWatch") || name == QLatin1String("ActionScriptShowWatch"))
        return drawn([name](QPainter &p) {
            // glasses; a plus for adding
            p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1.4));
            p.setBrush(QColor(0xd8, 0xe8, 0xff));
            p.drawEllipse(QPointF(4, 9), 3, 3);
            p.drawEllipse(QPointF(12, 9), 3, 3);
            p.drawLine(QPointF(7, 9), QPointF(9, 9));
            if (name == QLatin1String("ActionScriptAddWatch")) {
                p.setPen(QPen(QColor(0x10, 0x80, 0x10), 2));
                p.drawLine(QPointF(12, 0.5), QPointF(12, 5.5));
                p.drawLine(QPointF(9.5, 3), QPointF(14.5, 3));
            }
        });
    return QIcon();
}

struct Source {
    const char *theme;
    QStyle::StandardPixmap standard; // SP_CustomBase: drawn here
};

const QHash<QString, Source> &sources()
{
    static const QHash<QString, Source> table = {
        {QStringLiteral("ActionAnzeigeAuswahl"), {"view-list-text", QStyle::SP_FileDialogListView}},
        {QStringLiteral("ActionAnzeigeErgebnisse"), {"view-list-details", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("ActionAnzeigeEditor"), {"accessories-text-editor", QStyle::SP_FileDialogContentsView}},
        {QStringLiteral("ActionAllRun"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionAllPause"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionAllStop"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionFileNew"), {"document-new", QStyle::SP_FileIcon}},
        {QStringLiteral("ActionFileOpen"), {"document-open", QStyle::SP_DialogOpenButton}},
        {QStringLiteral("ActionFileSave"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("ActionFileSaveAs"), {"document-save-as", QStyle::SP_DriveFDIcon}},
        {QStringLiteral("ActionFileProperties"), {"document-properties", QStyle::SP_FileDialogInfoView}},
        {QStringLiteral("ActionEditCopy"), {"edit-copy", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionEditCut"), {"edit-cut", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionEditPaste"), {"edit-paste", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionEditReDo"), {"edit-redo", QStyle::SP_ArrowForward}},
        {QStringLiteral("ActionEditUndo"), {"edit-undo", QStyle::SP_ArrowBack}},
        {QStringLiteral("ActionEditFind"), {"edit-find", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionScriptShowExec"), {"go-jump", QStyle::SP_ArrowRight}},
        {QStringLiteral("ActionScriptReset"), {"view-refresh", QStyle::SP_BrowserReload}},
        {QStringLiteral("ActionScriptStepOver"), {"go-next", QStyle::SP_MediaSeekForward}},
        {QStringLiteral("ActionScriptTraceInto"), {"go-down", QStyle::SP_ArrowDown}},
        {QStringLiteral("ActionScriptReturn"), {"go-up", QStyle::SP_ArrowUp}},
        {QStringLiteral("ActionScriptRunTo"), {"go-last", QStyle::SP_MediaSkipForward}},
        {QStringLiteral("ActionScriptAddWatch"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionScriptShowWatch"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionScriptToggleBreak"), {"", QStyle::SP_CustomBase}},
        {QStringLiteral("ActionScriptShowPage"), {"text-html", QStyle::SP_FileDialogContentsView}},
    };
    return table;
}
}

QIcon ScriptToolIcon(const QString &actionName)
{
    const auto it = sources().constFind(actionName);
    if (it == sources().constEnd())
        return QIcon();
    if (*it->theme) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(it->theme));
        if (!themed.isNull())
            return themed;
    }
    if (it->standard != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(it->standard);
    return drawnIcon(actionName);
}

void SetScriptToolIcons(const QList<QToolBar *> &bars, Qt::ToolButtonStyle style)
{
    for (QToolBar *bar : bars) {
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(style);
        for (QAction *a : bar->actions())
            if (!a->isSeparator() && a->icon().isNull())
                a->setIcon(ScriptToolIcon(a->objectName()));
    }
}
