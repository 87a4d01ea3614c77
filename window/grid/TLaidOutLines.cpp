/*
 * Lays out one elided single line per distinct key and keeps it in a QCache of at most MaxLines
 * entries, each inserted at the default cost of one. Line answers the kept line on a hit and
 * otherwise elides, shapes, measures and inserts a new one. The answered reference points into the
 * cache, so a later Line call that evicts it, or Clear, ends its life.
 */
#include "window/grid/TLaidOutLines.h"

#include <QFontMetrics>
#include <QHashFunctions>

size_t qHash(const TLaidOutLines::Key &key, size_t seed) noexcept
{
    // Every field that operator== compares goes into the hash, so equal keys always hash alike.
    return qHashMulti(seed, key.text, key.font, key.lineHeight, key.width, int(key.mode), int(key.alignment),
                      int(key.direction), int(key.wrap));
}

const TLaidOutLines::TLine &TLaidOutLines::Line(const QString &text, const QFont &font, int width, Qt::TextElideMode mode,
                                       const QTextOption &option)
{
    const QFontMetrics metrics(font);
    // The key holds the unelided text; eliding and shaping run only on a miss.
    Key key{text, font, metrics.height(), width, mode, option.alignment(), option.textDirection(), option.wrapMode()};
    if (const TLine *kept = m_lines.object(key))
        return *kept;
    auto *kept = new TLine{QTextLayout(metrics.elidedText(text, mode, width), font), {}};
    QTextLayout &layout = kept->Layout;
    layout.setTextOption(option);
    // The shaped glyphs are what the line is kept for: without this the
    // layout lets them go once it ends.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    kept->Size = layout.boundingRect().size().toSize();
    m_lines.insert(std::move(key), kept);
    return *kept;
}
