#pragma once
#include <QPointer>
#include <Qsci/qsciscintilla.h>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PObject;
class PascalHostObject;

// The page memo as the scripts see it ("memPage"): the text of the page
// fetched last, one line per entry of its Lines. The memo widget on the
// editor page shows it; scripts read and change it through Lines.
class TPageMemo
{
public:
    TPageMemo();
    ~TPageMemo();

    // The widget that shows the page; may be null (nothing is shown then).
    void SetWidget(QsciScintilla *widget);
    QsciScintilla *Widget() const { return m_widget; }
    // Whether marks may be shown: the page panel is visible and the editor
    // page is the active page.
    std::function<bool()> CanShow;

    // The object registered with the engine under the name "memPage".
    std::shared_ptr<PascalHostObject> ScriptObject() const { return m_object; }

    // Empties the memo and fills it with text.
    void SetPage(const QString &text);
    QStringList Lines() const;
    // Shows what scripts wrote into Lines in the widget.
    void Flush();

    // Selects length characters from offset in the text with CR LF line ends,
    // giving the widget the focus; nothing when marks cannot be shown or the
    // range lies outside the text.
    bool Select(int offset, int length);
    // Offset of a line's first character in that text; -1 outside the lines.
    int LineOffset(int line) const;

    // Bytes the page holds: its lines, and the text the widget shows with
    // the copy kept to notice the user's edits.
    qint64 HeldBytes() const;

private:
    void pullFromWidget();
    QString joined() const;

    QPointer<QsciScintilla> m_widget;
    std::shared_ptr<PObject> m_lines;
    std::shared_ptr<PascalHostObject> m_object;
    // The text last put into the widget; a different widget text means the
    // user edited it.
    QString m_shown;
};
