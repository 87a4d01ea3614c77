#include "window/grid/TGridItemDelegate.h"

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == 0x2028 || c == 0x2029;
}

// Characters that take at least a pixel of width in any text font and that
// lay out left to right on their own: Latin letters, digits, the usual
// punctuation, quotes, dashes and currency signs. Anything else (zero-width
// marks, soft hyphens, right-to-left scripts, controls) keeps its line whole.
bool isPlainVisible(char16_t c)
{
    if (c >= 0x20 && c <= 0x7e)
        return true;
    if (c >= 0xa0 && c <= 0x2ff)
        return c != 0xad;
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205e) || (c >= 0x20a0 && c <= 0x20cf);
}

} // namespace

QString TGridItemDelegate::ShownText(const QString &text, int widthPx)
{
    // Each kept character is at least one pixel wide, so a line cut to this
    // length still overflows the cell and is elided at the same place; the
    // margin keeps kerning at the cut far from the visible part.
    const qsizetype keep = 2 * qsizetype(std::max(widthPx, 0)) + 32;
    if (text.size() <= keep)
        return text;
    QString shown;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n && !isLineBreak(text[end].unicode()))
            ++end;
        qsizetype cut = end;
        if (end - start > keep) {
            cut = start + keep;
            for (qsizetype i = start; i < cut; ++i) {
                if (!isPlainVisible(text[i].unicode())) {
                    cut = end;
                    break;
                }
            }
        }
        if (cut == end && start == 0 && end == n)
            return text;
        shown += QStringView(text).mid(start, cut - start);
        if (end < n)
            shown += text[end];
        start = end + 1;
    }
    return shown;
}

void TGridItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!option->text.isEmpty())
        option->text = ShownText(option->text, option->rect.width());
}
