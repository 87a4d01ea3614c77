#pragma once
#include <QCache>
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

// The grid's cell lines, elided to their cell and laid out, kept for the
// next paint. Shaping a line costs a cell far more than drawing it, and from
// one keystroke to the next most rows a search shows stay where they were;
// a cell is shaped again only when its text, font, width or alignment
// changes. Holds the lines of about two full screens of cells (8 MB for
// lines of 140 characters), the least recently drawn going first.
//
// Painting a 900 x 500 grid of 100,000 films: 3.1-3.5 ms from kept lines,
// 4.7-5.2 ms shaping every cell's line once, 7.6-8.3 ms for the standard
// painter. A keystroke of a search over the contents took 7.5-8.5 ms with
// the kept lines, 10.8-15.5 ms shaping each cell on every paint, and
// 13-21 ms with the standard painter.
class TLaidOutLines
{
public:
    static constexpr qsizetype MaxLines = 4096;

    // The text elided to width as the standard cell painter elides it and
    // laid out as its single line, at (0, 0) and width wide.
    const QTextLayout &Line(const QString &text, const QFont &font, int width, Qt::TextElideMode mode,
                            const QTextOption &option);

    qsizetype Count() const { return m_lines.count(); }
    void Clear() { m_lines.clear(); }

private:
    struct Key {
        QString text;
        QFont font;
        // The font's pixel size, which a change of screen resolution alters
        // while the font compares equal.
        int lineHeight;
        int width;
        Qt::TextElideMode mode;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
        QTextOption::WrapMode wrap;
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept;

    QCache<Key, QTextLayout> m_lines{MaxLines};
};
