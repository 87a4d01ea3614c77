#pragma once
#include <QIcon>
#include <QList>
#include <QString>

class QToolBar;

// The picture of a script window command, by its action's object name
// ("ActionAllRun", "ActionEditCopy", ...): the desktop's icon of that meaning
// when it has an icon theme, else the style's own picture or one of the
// window's SVG pictures. Null for a name it does not know.
QIcon ScriptToolIcon(const QString &actionName);

// Gives every action of the bars its picture and sets how the bars show
// picture and caption (the caption is the tooltip of a picture-only button).
void SetScriptToolIcons(const QList<QToolBar *> &bars, Qt::ToolButtonStyle style);
