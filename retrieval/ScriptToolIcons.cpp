#include "retrieval/ScriptToolIcons.h"

#include "kit/SvgIcon.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QHash>
#include <QStyle>
#include <QToolBar>

namespace {

// Pictures the style has none for, and the run commands, whose style
// pictures are dark and vanish on a dark bar: SVG files in the resource
// (retrieval/icons), drawn on a 16 x 16 grid. The run commands' shapes have
// a light halo and a dark edge, so they stand out on the light bars of the
// platform and on the dark bars of a skin alike; the dark ink of the others
// turns light on a dark palette, as the designer's pictures do.
QIcon svgIcon(const char *file)
{
    return SvgIcon::Render(QStringLiteral(":/script-icons/%1.svg").arg(QLatin1String(file)), QGuiApplication::palette(),
                           {16, 32});
}

struct Source {
    const char *theme;
    QStyle::StandardPixmap standard; // SP_CustomBase: the picture file instead
    const char *file = nullptr;
};

const QHash<QString, Source> &sources()
{
    static const QHash<QString, Source> table = {
        {QStringLiteral("ActionAnzeigeAuswahl"), {"view-list-text", QStyle::SP_FileDialogListView}},
        {QStringLiteral("ActionAnzeigeErgebnisse"), {"view-list-details", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("ActionAnzeigeEditor"), {"accessories-text-editor", QStyle::SP_FileDialogContentsView}},
        {QStringLiteral("ActionAllRun"), {"", QStyle::SP_CustomBase, "run"}},
        {QStringLiteral("ActionAllPause"), {"", QStyle::SP_CustomBase, "pause"}},
        {QStringLiteral("ActionAllStop"), {"", QStyle::SP_CustomBase, "stop"}},
        {QStringLiteral("ActionFileNew"), {"document-new", QStyle::SP_FileIcon}},
        {QStringLiteral("ActionFileOpen"), {"document-open", QStyle::SP_DialogOpenButton}},
        {QStringLiteral("ActionFileSave"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("ActionFileSaveAs"), {"document-save-as", QStyle::SP_DriveFDIcon}},
        {QStringLiteral("ActionFileProperties"), {"document-properties", QStyle::SP_FileDialogInfoView}},
        {QStringLiteral("ActionEditCopy"), {"edit-copy", QStyle::SP_CustomBase, "copy"}},
        {QStringLiteral("ActionEditCut"), {"edit-cut", QStyle::SP_CustomBase, "cut"}},
        {QStringLiteral("ActionEditPaste"), {"edit-paste", QStyle::SP_CustomBase, "paste"}},
        {QStringLiteral("ActionEditReDo"), {"edit-redo", QStyle::SP_ArrowForward}},
        {QStringLiteral("ActionEditUndo"), {"edit-undo", QStyle::SP_ArrowBack}},
        {QStringLiteral("ActionEditFind"), {"edit-find", QStyle::SP_CustomBase, "find"}},
        {QStringLiteral("ActionScriptShowExec"), {"go-jump", QStyle::SP_ArrowRight}},
        {QStringLiteral("ActionScriptReset"), {"view-refresh", QStyle::SP_BrowserReload}},
        {QStringLiteral("ActionScriptStepOver"), {"go-next", QStyle::SP_MediaSeekForward}},
        {QStringLiteral("ActionScriptTraceInto"), {"go-down", QStyle::SP_ArrowDown}},
        {QStringLiteral("ActionScriptReturn"), {"go-up", QStyle::SP_ArrowUp}},
        {QStringLiteral("ActionScriptRunTo"), {"go-last", QStyle::SP_MediaSkipForward}},
        {QStringLiteral("ActionScriptAddWatch"), {"", QStyle::SP_CustomBase, "add-watch"}},
        {QStringLiteral("ActionScriptShowWatch"), {"", QStyle::SP_CustomBase, "show-watch"}},
        {QStringLiteral("ActionScriptToggleBreak"), {"", QStyle::SP_CustomBase, "breakpoint"}},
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
    return svgIcon(it->file);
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
