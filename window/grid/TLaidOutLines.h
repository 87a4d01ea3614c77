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
// Measured by bench_GridFilter on 100,000 films whose texts do not repeat,
// in a full-HD grid (1800 x 1000), as CPU time of the window's thread
// (medians of three runs, against a painter that kept no line in the same
// runs; 8 cores shared at a load of 20): a keystroke of a search over the
// titles 11.2-12.0 ms against 18.1-18.6 ms, over the contents 12.0-13.0 ms
// against 16.9-18.8 ms, as most cells of the next page (genre, codec,
// language, the rows still shown) were drawn before; repainting the same
// page 7.7-8.9 ms against 13.0-14.7 ms. A page of rows never drawn costs
// 14.8-16.3 ms, a little more than with nothing kept, as each new line lets
// an old one go.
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
