#include "window/grid/TGridItemDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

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

// Whether a style sheet has a rule for the "::item" pseudo-element whose
// selector may match the view: one naming no type, "*", or a class the view
// is or derives from (QTableView, QAbstractItemView, QWidget, ...). A skin's
// rules for menu items name their own classes and leave the cells alone.
// Colours and fonts without "::item" reach a cell through the palette and
// font it is drawn with either way.
bool sheetStylesCellsOf(const QString &sheet, const QWidget *view)
{
    static constexpr QStringView selectorEnds = u" \t\r\n,>+~{}/";
    static constexpr QStringView typeEnds = u"#.[:";
    qsizetype at = 0;
    while ((at = sheet.indexOf(u"::item", at, Qt::CaseInsensitive)) >= 0) {
        qsizetype start = at;
        while (start > 0 && !selectorEnds.contains(sheet[start - 1]))
            --start;
        QStringView type = QStringView(sheet).mid(start, at - start);
        for (qsizetype i = 0; i < type.size(); ++i) {
            if (typeEnds.contains(type[i])) {
                type = type.left(i);
                break;
            }
        }
        if (type.isEmpty() || type == u"*" || !view)
            return true;
        for (const QMetaObject *m = view->metaObject(); m; m = m->superClass()) {
            if (type.compare(QLatin1StringView(m->className()), Qt::CaseInsensitive) == 0)
                return true;
        }
        at += 6;
    }
    return false;
}

bool isFusion(const QStyle *style)
{
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString TGridItemDelegate::ShownText(const QString &text, int widthPx, qreal narrowestPx)
{
    // Each kept character is at least narrowestPx wide, so a line cut to
    // this length still overflows the cell twice over and is elided at the
    // same place; the margin keeps kerning at the cut far from the visible
    // part. Shaping the kept part is most of the cost of a cell not drawn
    // before, so it is kept no longer than that.
    const qsizetype keep = qsizetype(std::ceil(2 * std::max(widthPx, 0) / std::max<qreal>(narrowestPx, 1))) + 32;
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
            // A cut line ending in a blank would go to the style, which
            // counts trailing blanks where a laid-out line does not.
            while (cut < end && text[cut - 1].isSpace())
                ++cut;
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

qreal TGridItemDelegate::NarrowestAdvance(const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal narrowest = std::numeric_limits<qreal>::max();
    for (char32_t c = 0x20; c <= 0x20cf; ++c) {
        if (isPlainVisible(char16_t(c)))
            narrowest = std::min(narrowest, metrics.horizontalAdvance(QChar(c)));
    }
    return std::max<qreal>(narrowest, 1);
}

void TGridItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty())
        return;
    const int lineHeight = option->fontMetrics.height();
    if (lineHeight != m_narrowestLineHeight || option->font != m_narrowestFont) {
        m_narrowestFont = option->font;
        m_narrowestLineHeight = lineHeight;
        m_narrowest = NarrowestAdvance(option->font);
    }
    option->text = ShownText(option->text, option->rect.width(), m_narrowest);
}

bool TGridItemDelegate::drawsItself(const QStyleOptionViewItem &option, const QWidget *view) const
{
    constexpr auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::WrapText;
    if (option.features & others)
        return false;
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        return false;
    // A line of characters that lay out left to right on their own and that
    // every text font has. The laid-out width leaves out trailing blanks
    // while eliding counts them, so a text ending in one goes to the style.
    const QString &text = option.text;
    for (const QChar c : text) {
        if (!isPlainVisible(c.unicode()))
            return false;
    }
    if (!text.isEmpty() && text.back().isSpace())
        return false;
    // The widget's style is the application's, or the sheet style a style
    // sheet puts over it; either way a cell no sheet rule styles is drawn by
    // the application's style.
    if (!isFusion(QApplication::style()))
        return false;
    const QStyle *style = view ? view->style() : QApplication::style();
    if (style != QApplication::style() && !style->inherits("QStyleSheetStyle"))
        return false;
    // Every sheet in force for the grid: the application's, a skin's on the
    // windows around it, and the grid's own.
    if (sheetStylesCells(qApp->styleSheet(), view))
        return false;
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (sheetStylesCells(w->styleSheet(), view))
            return false;
    }
    return true;
}

bool TGridItemDelegate::sheetStylesCells(const QString &sheet, const QWidget *view) const
{
    if (sheet.isEmpty())
        return false;
    // A kept sheet holds on to its text, so text at the same address is the
    // same sheet.
    const QMetaObject *kind = view ? view->metaObject() : nullptr;
    for (const SheetVerdict &verdict : m_sheetVerdicts) {
        if (verdict.sheet.constData() == sheet.constData() && verdict.sheet.size() == sheet.size()
            && verdict.view == kind)
            return verdict.stylesCells;
    }
    const bool styles = sheetStylesCellsOf(sheet, view);
    if (m_sheetVerdicts.size() == MaxSheetVerdicts)
        m_sheetVerdicts.erase(m_sheetVerdicts.begin());
    m_sheetVerdicts.push_back({sheet, kind, styles});
    return styles;
}

void TGridItemDelegate::drawLine(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style,
                                 const QWidget *view) const
{
    painter->save();
    painter->setClipRect(option.rect);
    // The style's panel of an unselected cell without a background of its
    // own is empty; asking the style for it costs a cell more than its text.
    if ((option.state & QStyle::State_Selected) || option.backgroundBrush.style() != Qt::NoBrush)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, view);
    if (!option.text.isEmpty()) {
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        // Elided as the style elides (it returns the text as it is when the
        // text fits), laid out as the style lays out its one line, and placed
        // where the style places it.
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(option.direction);
        textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
        const TLaidOutLines::TLine &line =
            m_lines.Line(option.text, option.font, textRect.width(), option.textElideMode, textOption);
        const QRect placed =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment, line.Size, textRect);
        line.Layout.draw(painter, QPointF(textRect.x(), placed.top()));
    }
    painter->restore();
}

void TGridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    if (drawsItself(cell, view))
        drawLine(painter, cell, style, view);
    else
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
}
