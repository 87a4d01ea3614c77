#pragma once
#include <QCache>
#include <QFont>
#include <QSize>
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
// Measured in one run of bench_GridFilter (medians of two runs, load 10-12
// on 8 shared cores), 100,000 films whose texts do not repeat, on a full-HD
// grid (1800 x 1000): repainting the same page 8.6-11.7 ms from kept lines
// against 12.6-18.3 ms by a painter that kept none; a keystroke of a search
// over the titles 14.9-16.6 ms against 19.9-27.6 ms, over the contents
// 15.3-23.8 ms against 17.9-35.4 ms, since most cells of the next page
// (genre, codec, language, the rows still shown) were drawn before. A page
// of rows never drawn costs more with the lines kept (15.8-21.3 ms), as each
// new line lets an old one go.
class TLaidOutLines
{
public:
    static constexpr qsizetype MaxLines = 4096;

    struct TLine {
        QTextLayout Layout;
        // Layout.boundingRect().size(), worked out once: asked on every
        // paint, it walks the layout's lines each time.
        QSize Size;
    };

    // The text elided to width as the standard cell painter elides it and
    // laid out as its single line, at (0, 0) and width wide.
    const TLine &Line(const QString &text, const QFont &font, int width, Qt::TextElideMode mode,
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

    QCache<Key, TLine> m_lines{MaxLines};
};
