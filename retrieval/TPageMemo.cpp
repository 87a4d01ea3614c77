/*
 * Keeps the page text in a script string list, the copy scripts work on, and syncs it with an
 * optional Scintilla widget in both directions. Reading Lines or Text first pulls the widget's
 * text into the list if the user changed it since m_shown was recorded. SetPage and Flush push the
 * list into the widget and record what it then shows. Select and LineOffset measure offsets in the
 * joined text with CR LF line ends, and Select converts them into the widget's UTF-8 byte
 * positions.
 */
#include "retrieval/TPageMemo.h"

#include "pascal/PascalHostObject.h"
#include "pascal/PascalLibrary.h"
#include "retrieval/ScriptText.h"

#include <Qsci/qsciscintilla.h>

TPageMemo::TPageMemo()
    : m_lines(PascalClassesLibrary::createStringList())
    , m_object(std::make_shared<PascalHostObject>(QStringLiteral("TAdvMemo")))
{
    // The list object itself is returned, so script changes go into m_lines and reach the widget
    // only through Flush or SetPage.
    m_object->defineProperty(QStringLiteral("Lines"), [this] {
        pullFromWidget();
        return PValue::object(m_lines);
    });
    m_object->defineProperty(
        QStringLiteral("Text"),
        [this] {
            pullFromWidget();
            return PValue(joined());
        },
        [this](const PValue &v) { SetPage(v.toString()); });
}

TPageMemo::~TPageMemo() = default;

void TPageMemo::SetWidget(QsciScintilla *widget)
{
    // Forgets the old widget's text; Flush then puts the lines into the new widget unless it shows
    // them already.
    m_widget = widget;
    m_shown.clear();
    Flush();
}

QString TPageMemo::joined() const
{
    const QStringList items = PascalClassesLibrary::stringListItems(m_lines.get());
    QString text;
    for (const QString &line : items) {
        text += line;
        // Every line, the last one included, ends in CR LF: lines "a" and "b" join to
        // "a\r\nb\r\n".
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TPageMemo::SetPage(const QString &text)
{
    PascalClassesLibrary::setStringListItems(m_lines.get(), TextLines(text));
    Flush();
}

QStringList TPageMemo::Lines() const
{
    // The cast is needed because reading may first take in the user's edits.
    const_cast<TPageMemo *>(this)->pullFromWidget();
    return PascalClassesLibrary::stringListItems(m_lines.get());
}

void TPageMemo::pullFromWidget()
{
    if (!m_widget)
        return;
    const QString text = m_widget->text();
    // Unchanged text is not split again, so repeated reads between edits cost one comparison.
    if (text != m_shown) {
        PascalClassesLibrary::setStringListItems(m_lines.get(), TextLines(text));
        m_shown = text;
    }
}

void TPageMemo::Flush()
{
    if (!m_widget)
        return;
    const QString text = joined();
    if (text == m_widget->text())
        return;
    m_widget->setText(text);
    // m_shown records what the widget reports after setText, so pullFromWidget compares against
    // the widget's own form of the text.
    m_shown = m_widget->text();
}

int TPageMemo::LineOffset(int line) const
{
    const QStringList lines = Lines();
    if (line < 0 || line >= lines.size())
        return -1;
    int offset = 0;
    for (int i = 0; i < line; ++i)
        offset += int(lines.at(i).size()) + 2;
    return offset;
}

bool TPageMemo::Select(int offset, int length)
{
    // An unassigned CanShow counts as refusal, as does a missing widget.
    if (!m_widget || !CanShow || !CanShow())
        return false;
    // Pushed first, so that the widget text matches the lines the offsets were computed on.
    Flush();
    const QString text = m_widget->text();
    if (offset < 0 || length < 0 || offset + length > text.size())
        return false;
    // Scintilla counts in bytes of its UTF-8 text.
    const long start = long(QStringView(text).left(offset).toUtf8().size());
    const long end = long(QStringView(text).left(offset + length).toUtf8().size());
    m_widget->setFocus();
    m_widget->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    return true;
}

qint64 TPageMemo::HeldBytes() const
{
    // The widget keeps about two bytes a character too (its UTF-8 text and
    // a style byte for each).
    constexpr qint64 WidgetBytesPerChar = 2;
    // A QChar takes two bytes; 1000 shown characters thus add 1000 × (2 + 2) = 4000 bytes to the
    // list's own count.
    return m_lines->memoryBytes() + m_shown.size() * (qint64(sizeof(QChar)) + WidgetBytesPerChar);
}
