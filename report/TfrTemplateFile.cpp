/*
 * Reads and writes report templates as XML. Reading makes one pass with Parser, which tracks
 * nesting depth, checks each known attribute against its range and builds pages, bands and
 * objects; the first failure's message is kept, parsing stops, and an XML syntax error anywhere in
 * the file takes precedence over a content error. Writing goes through Writer, which emits every
 * page, band and object, leaves out characters XML cannot carry, stores pictures as base64 PNG,
 * and marks the file with the lowest format version that can hold its content.
 */
#include "report/TfrTemplateFile.h"

#include "core/FileHelpers.h"
#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrShapeView.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Generous bounds: a damaged number must not turn into an endless page or a
// page that never fills.
constexpr double kMaxMm = 10000.0;
// Font sizes read from a file must lie between 1 and this many points.
constexpr double kMaxFontPt = 1000.0;
// A template is ReelReport > Page > Band > object > Text, six levels; the
// bound leaves room for what later versions may add while a file nested
// thousands deep is refused at once instead of being walked for minutes.
constexpr int kMaxDepth = 32;
// Pictures inside a template (covers, logos) are a few megabytes at most.
constexpr qsizetype kMaxFileSize = 256 * 1024 * 1024;
// 4096 × 4096 is 16,777,216 pixels, which at 4 bytes per pixel is the 64 MB named.
constexpr qint64 kMaxPicturePixels = 4096LL * 4096; // 64 MB decoded

// Twelve significant digits in 'g' form: 210 is written "210" and 1/3 "0.333333333333", so a value
// can lose digits beyond the twelfth over a save and load.
QString num(double v) { return QString::number(v, 'g', 12); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
// HexArgb keeps the alpha channel, so a transparent fill is still transparent after a save and
// load.
QString colour(const QColor &c) { return c.name(QColor::HexArgb); }

// Each table serves both ways: the reader looks names up exactly and case-sensitively, and the
// writer looks values up through choiceName.
const std::pair<const char *, TfrMemoView::HAlign> kHAlign[] = {
    {"left", TfrMemoView::HAlign::Left},
    {"center", TfrMemoView::HAlign::Center},
    {"right", TfrMemoView::HAlign::Right},
    {"justify", TfrMemoView::HAlign::Justify},
};
const std::pair<const char *, TfrMemoView::VAlign> kVAlign[] = {
    {"top", TfrMemoView::VAlign::Top},
    {"center", TfrMemoView::VAlign::Center},
    {"bottom", TfrMemoView::VAlign::Bottom},
};
const std::pair<const char *, TfrPictureView::Scale> kScale[] = {
    {"stretch", TfrPictureView::Scale::Stretch},
    {"keepAspect", TfrPictureView::Scale::KeepAspect},
    {"center", TfrPictureView::Scale::Center},
};
const std::pair<const char *, TfrPage::Orientation> kOrientation[] = {
    {"portrait", TfrPage::Orientation::Portrait},
    {"landscape", TfrPage::Orientation::Landscape},
};

// A value missing from the table is written as the table's first name; for example, an
// out-of-range shape would be written as "rectangle".
template <typename E, size_t N>
QString choiceName(E value, const std::pair<const char *, E> (&table)[N])
{
    for (const auto &entry : table)
        if (entry.second == value)
            return QString::fromLatin1(entry.first);
    return QString::fromLatin1(table[0].first);
}

const std::pair<const char *, TfrShapeView::Shape> kShape[] = {
    {"rectangle", TfrShapeView::Shape::Rectangle},
    {"roundRect", TfrShapeView::Shape::RoundRect},
    {"ellipse", TfrShapeView::Shape::Ellipse},
};
const std::pair<const char *, TfrMemoView::Format> kFormat[] = {
    {"plain", TfrMemoView::Format::Plain},
    {"number", TfrMemoView::Format::Number},
    {"date", TfrMemoView::Format::Date},
};

// Reads the file in one pass with a stream reader: memory stays in
// proportion to the file, and nesting is bounded. Elements and attributes it
// does not know are skipped; where the format has one child of a kind
// (Variables, Image), the first one counts.
struct Parser
{
    // The reader runs over the whole byte array given to the constructor.
    QXmlStreamReader x;
    // The first failure message; empty while everything has read well.
    QString error;
    // The number of elements open at the current token; the root element counts as 1.
    int depth = 0;
    // The name and attributes of the last start element; callbacks of children() read them before
    // they consume the child, which overwrites them.
    QString tag;
    QXmlStreamAttributes attrs;

    // With namespace processing off, qualifiedName is the name as written, so a prefixed "x:Page"
    // does not match "Page".
    explicit Parser(const QByteArray &data) : x(data) { x.setNamespaceProcessing(false); }

    // Only the first message is kept: callers pass the false up through every level, and their own
    // fail calls cannot overwrite the cause.
    bool fail(const QString &msg)
    {
        if (error.isEmpty())
            error = msg;
        return false;
    }
    // CustomError is raised only by the depth check, whose message is already in error, so only
    // real syntax errors count here.
    bool xmlFailed() const { return x.hasError() && x.error() != QXmlStreamReader::CustomError; }

    // The next token, keeping the depth; false at the end of the document,
    // on an XML error or beyond the depth bound.
    bool next()
    {
        if (x.atEnd())
            return false;
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // Depth rises before the check, so the 33rd nested start element is refused.
            if (++depth > kMaxDepth) {
                // Raising an error stops the reader, so every later next() answers false and all
                // open loops end.
                x.raiseError(QStringLiteral("depth"));
                return fail(QStringLiteral("Die Berichtsvorlage ist zu tief verschachtelt (mehr als %1 Ebenen).")
                                .arg(kMaxDepth));
            }
            tag = x.qualifiedName().toString();
            attrs = x.attributes();
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
        // Checking hasError here makes a syntax error on any token end the walk.
        return !x.hasError();
    }
    // Walks the children of the element just started: calls onChild for each
    // child element (which must consume it, e.g. with skip()); true at the
    // element's end.
    template <typename F>
    bool children(F &&onChild)
    {
        // The level is the depth of the element just started. For example, at <Band> the depth is
        // 3, a <Memo> child reaches 4, and </Band> drops the depth to 2, below the level, which
        // answers true.
        const int level = depth;
        while (next()) {
            if (x.isStartElement()) {
                // onChild has to consume its child completely; otherwise that child's end element
                // would be seen here as if it were a child level.
                if (!onChild())
                    return false;
            } else if (x.isEndElement() && depth < level) {
                return true;
            }
        }
        // False means the data ended, or an error came, before the element closed.
        return false;
    }
    bool skip()
    {
        // Skipping recurses once per nesting level, which kMaxDepth bounds.
        return children([this] { return skip(); });
    }
    // All text inside the element just started, its children's included.
    bool text(QString &out)
    {
        // Character tokens at any depth are appended, so text inside nested elements joins the
        // result until the element's own end.
        const int level = depth;
        while (next()) {
            if (x.isCharacters())
                out += x.text();
            else if (x.isEndElement() && depth < level)
                return true;
        }
        return false;
    }

    bool has(const char *attr) const { return attrs.hasAttribute(QLatin1String(attr)); }
    QString value(const char *attr) const { return attrs.value(QLatin1String(attr)).toString(); }

    // The value is cut to 40 characters so that a huge attribute cannot flood the message.
    bool badValue(const char *attr)
    {
        return fail(QStringLiteral("Ungültiger Wert \"%1\" für \"%2\" im Element \"%3\".")
                        .arg(value(attr).left(40), QLatin1String(attr), tag));
    }
    bool number(const char *attr, double &out, double min, double max)
    {
        // A missing attribute leaves out unchanged, which is why callers fill it with the current
        // value first.
        if (!has(attr))
            return true;
        bool ok = false;
        const double v = value(attr).trimmed().toDouble(&ok);
        // NaN, infinity, non-numbers and values outside [min, max] are refused; for example,
        // width="-3" fails because its minimum is 0.
        if (!ok || !std::isfinite(v) || v < min || v > max)
            return badValue(attr);
        out = v;
        return true;
    }
    bool integer(const char *attr, int &out, int min, int max)
    {
        if (!has(attr))
            return true;
        bool ok = false;
        const int v = value(attr).trimmed().toInt(&ok);
        if (!ok || v < min || v > max)
            return badValue(attr);
        out = v;
        return true;
    }
    // Only "1" and "0" (blanks around them allowed) are accepted; "true" is reported as an invalid
    // value.
    bool boolean(const char *attr, bool &out)
    {
        if (!has(attr))
            return true;
        const QString v = value(attr).trimmed();
        if (v == QLatin1String("1"))
            out = true;
        else if (v == QLatin1String("0"))
            out = false;
        else
            return badValue(attr);
        return true;
    }
    bool color(const char *attr, QColor &out)
    {
        if (!has(attr))
            return true;
        // fromString accepts colour names as well as hex forms such as the #AARRGGBB the writer
        // produces.
        const QColor c = QColor::fromString(value(attr).trimmed());
        if (!c.isValid())
            return badValue(attr);
        out = c;
        return true;
    }
    template <typename E, size_t N>
    bool choice(const char *attr, E &out, const std::pair<const char *, E> (&table)[N])
    {
        // A missing attribute keeps the current value; a present one has to match a table name
        // exactly.
        if (!has(attr))
            return true;
        const QString v = value(attr).trimmed();
        for (const auto &entry : table)
            if (v == QLatin1String(entry.first)) {
                out = entry.second;
                return true;
            }
        return badValue(attr);
    }

    bool readDocument(TfrTemplateFile::Content &content);
    bool readCommon(TfrView &v);
    bool readObjectChildren(TfrView &v, TfrPictureView *picture);
    bool readMemo(TfrMemoView &m);
    bool readPicture(TfrPictureView &p);
    bool readShape(TfrShapeView &s);
    bool readImage(TfrPictureView &p);
    bool readBand(TfrBand &band);
    bool readPage(TfrPage &page);
};

bool Parser::readCommon(TfrView &v)
{
    // Missing position and size attributes give 0, and a missing name gives an empty one.
    v.Name = value("name");
    double x0 = 0, y0 = 0, w = 0, h = 0;
    if (!number("x", x0, -kMaxMm, kMaxMm) || !number("y", y0, -kMaxMm, kMaxMm) || !number("width", w, 0, kMaxMm)
        || !number("height", h, 0, kMaxMm))
        return false;
    v.Rect = QRectF(x0, y0, w, h);
    // frameSides must lie between 0 and TfrFrame::All, so any combination of side bits up to all
    // of them is accepted.
    return integer("frameSides", v.FrameSides, 0, TfrFrame::All) && number("frameWidth", v.FrameWidth, 0, 100)
        && color("frameColor", v.FrameColor) && color("fill", v.FillColor);
}

// The object's <Text> lines in order and, for a picture, its first <Image>.
bool Parser::readObjectChildren(TfrView &v, TfrPictureView *picture)
{
    // The list starts empty, so only the file's Text lines end up in it.
    v.Memo.clear();
    bool imageSeen = false;
    return children([&] {
        if (tag == QLatin1String("Text")) {
            // A Text element's line is its value attribute; skip() below then consumes the element
            // and anything inside it.
            v.Memo << value("value");
        } else if (picture && !imageSeen && tag == QLatin1String("Image")) {
            imageSeen = true;
            return readImage(*picture);
        }
        return skip();
    });
}

bool Parser::readMemo(TfrMemoView &m)
{
    if (!readCommon(m))
        return false;
    if (has("fontFamily"))
        m.Font.setFamily(value("fontFamily"));
    // Font settings start from the memo's current font, so absent attributes keep its defaults;
    // they are applied only after every attribute has passed its check.
    double size = m.Font.pointSizeF();
    bool bold = m.Font.bold(), italic = m.Font.italic(), underline = m.Font.underline(),
         strike = m.Font.strikeOut();
    if (!number("fontSize", size, 1, kMaxFontPt) || !boolean("bold", bold) || !boolean("italic", italic)
        || !boolean("underline", underline) || !boolean("strikeOut", strike) || !color("textColor", m.TextColor)
        || !choice("hAlign", m.HorzAlign, kHAlign) || !choice("vAlign", m.VertAlign, kVAlign)
        || !boolean("wordWrap", m.WordWrap) || !boolean("stretched", m.Stretched)
        || !choice("format", m.DisplayFormat, kFormat) || !integer("decimals", m.FormatDecimals, 0, 10)
        || !boolean("thousands", m.FormatThousands))
        return false;
    if (has("dateFormat"))
        m.FormatDate = value("dateFormat");
    // The size is applied after the family so the checked point size holds whatever font the
    // family gave.
    m.Font.setPointSizeF(size);
    m.Font.setBold(bold);
    m.Font.setItalic(italic);
    m.Font.setUnderline(underline);
    m.Font.setStrikeOut(strike);
    return readObjectChildren(m, nullptr);
}

bool Parser::readPicture(TfrPictureView &p)
{
    if (!readCommon(p) || !choice("scale", p.ScaleMode, kScale))
        return false;
    return readObjectChildren(p, &p);
}

bool Parser::readShape(TfrShapeView &s)
{
    // The radius has the same 0..100 range as the designer's CornerRadius.
    if (!readCommon(s) || !choice("shape", s.ShapeType, kShape) || !number("radius", s.CornerRadius, 0, 100))
        return false;
    return readObjectChildren(s, nullptr);
}

bool Parser::readImage(TfrPictureView &p)
{
    QString body;
    if (!text(body))
        return false;
    // AbortOnBase64DecodingErrors makes any character outside base64 a failure instead of being
    // skipped over.
    const auto decoded = QByteArray::fromBase64Encoding(body.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" ist beschädigt.").arg(p.Name));
    // An Image with an empty body leaves the picture empty and is no error.
    if (decoded.decoded.isEmpty())
        return true;
    // Only the picture kinds covers come in; the bytes, not a guess of the
    // image library, choose the decoder.
    QByteArray format = DetectPictureExt(decoded.decoded, QStringLiteral("png"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"))
                            .toLatin1();
    // BMP is recognised by its leading "BM" bytes when the other checks found no format.
    if (format.isEmpty() && decoded.decoded.startsWith("BM"))
        format = "bmp";
    if (format.isEmpty())
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" kann nicht gelesen werden: erlaubt sind PNG, JPEG, "
                                   "GIF und BMP.")
                        .arg(p.Name));
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Detection is switched off, so the reader uses only the decoder chosen from the bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // size() reads only the header, so an oversized picture is refused before it is decoded. For
    // example, 5000 × 4000 is 20,000,000 pixels, more than the bound. An unreadable header gives
    // an invalid size, and read() then decides.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" ist zu groß (%2 × %3 Bildpunkte).")
                        .arg(p.Name)
                        .arg(size.width())
                        .arg(size.height()));
    if (!reader.read(&p.Picture))
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" kann nicht gelesen werden.").arg(p.Name));
    return true;
}

bool Parser::readBand(TfrBand &band)
{
    // type is required: an unknown or missing name is reported as an invalid value.
    if (!TfrBand::TypeFromName(value("type"), band.Type))
        return badValue("type");
    if (!number("height", band.Height, 0, kMaxMm) || !boolean("reprint", band.ReprintOnNewPage)
        || !boolean("sort", band.SortRecords) || !boolean("newPage", band.StartNewPage) || !boolean("keepTogether", band.KeepTogether))
        return false;
    // An absent condition gives an empty one.
    band.Condition = value("condition");
    // Objects are added in file order, which is the order the writer emits them in.
    return children([&] {
        if (tag == QLatin1String("Memo")) {
            auto m = std::make_unique<TfrMemoView>();
            if (!readMemo(*m))
                return false;
            band.AddObject(std::move(m));
        } else if (tag == QLatin1String("Picture")) {
            auto p = std::make_unique<TfrPictureView>();
            if (!readPicture(*p))
                return false;
            band.AddObject(std::move(p));
        } else if (tag == QLatin1String("Line")) {
            auto l = std::make_unique<TfrLineView>();
            if (!readCommon(*l) || !readObjectChildren(*l, nullptr))
                return false;
            band.AddObject(std::move(l));
        } else if (tag == QLatin1String("Shape")) {
            auto s = std::make_unique<TfrShapeView>();
            if (!readShape(*s))
                return false;
            band.AddObject(std::move(s));
        } else {
            // Unknown elements inside a band are skipped with everything they hold.
            return skip();
        }
        return true;
    });
}

bool Parser::readPage(TfrPage &page)
{
    // Paper size and margins start from the page's defaults, so absent attributes keep them.
    double w = page.PaperSize.width(), h = page.PaperSize.height();
    double l = page.Margins.left(), t = page.Margins.top(), r = page.Margins.right(), b = page.Margins.bottom();
    if (!number("paperWidth", w, 1, kMaxMm) || !number("paperHeight", h, 1, kMaxMm)
        || !choice("orientation", page.PageOrientation, kOrientation) || !number("marginLeft", l, 0, kMaxMm)
        || !number("marginTop", t, 0, kMaxMm) || !number("marginRight", r, 0, kMaxMm)
        || !number("marginBottom", b, 0, kMaxMm))
        return false;
    page.PaperSize = QSizeF(w, h);
    page.Margins = QMarginsF(l, t, r, b);
    // The content rectangle is checked only after both sizes and margins are set, so that margins
    // leaving no positive width or height are caught together.
    const QRectF content = page.ContentRect();
    if (content.width() <= 0 || content.height() <= 0)
        return fail(QStringLiteral("Die Seitenränder sind größer als das Papier."));
    return children([&] {
        // A page holds only Band elements; anything else is skipped.
        if (tag != QLatin1String("Band"))
            return skip();
        auto band = std::make_unique<TfrBand>();
        if (!readBand(*band))
            return false;
        page.AddBand(std::move(band));
        return true;
    });
}

bool Parser::readDocument(TfrTemplateFile::Content &content)
{
    // Tokens before the root element, such as the XML declaration and comments, are passed over.
    while (next() && !x.isStartElement()) {
    }
    if (!x.isStartElement())
        return false; // an XML error, reported by the caller
    if (tag != QLatin1String("ReelReport"))
        return fail(QStringLiteral("Die Datei ist keine Berichtsvorlage."));
    bool ok = false;
    // A missing or non-numeric version fails the conversion and is refused along with versions
    // below 1.
    const int version = value("version").trimmed().toInt(&ok);
    if (!ok || version < 1)
        return fail(QStringLiteral("Die Berichtsvorlage hat keine gültige Formatversion."));
    // A newer version is refused with a message rather than read with what this code knows.
    if (version > TfrTemplateFile::FormatVersion)
        return fail(QStringLiteral("Die Berichtsvorlage hat die neuere Formatversion %1; dieses Programm liest "
                                   "Vorlagen bis zur Formatversion %2.")
                        .arg(version)
                        .arg(TfrTemplateFile::FormatVersion));
    bool variablesSeen = false;
    const bool done = children([&] {
        // Only the first Variables element counts; its Variable children give their value
        // attributes in order.
        if (tag == QLatin1String("Variables") && !variablesSeen) {
            variablesSeen = true;
            return children([&] {
                if (tag == QLatin1String("Variable"))
                    content.Variables << value("value");
                return skip();
            });
        }
        if (tag == QLatin1String("Page")) {
            auto page = std::make_unique<TfrPage>();
            if (!readPage(*page))
                return false;
            content.Pages.push_back(std::move(page));
            return true;
        }
        return skip();
    });
    if (!done)
        return false;
    // Whatever follows the root must still be well-formed.
    while (next()) {
    }
    return !x.hasError();
}

// XML 1.0 cannot hold most control characters, noncharacters or lone
// surrogates; one of them would make the saved template unreadable, so the
// writer leaves them out.
QString xmlSafe(const QString &text)
{
    // The allowed ranges are tested on each UTF-16 unit, apart from the surrogates that are
    // handled below.
    auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || (c >= 0x10000 && c <= 0x10FFFF);
    };
    // Strings with nothing to remove are returned as they are; any surrogate, even in a valid
    // pair, sends the string to the slower copy below.
    bool clean = true;
    for (QChar ch : text)
        if (ch.isSurrogate() || !allowed(ch.unicode())) {
            clean = false;
            break;
        }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A high surrogate followed by a low one is kept as a pair, and a lone surrogate is
        // dropped. For example, "A", U+0001, "B" becomes "AB".
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += text.at(++i);
        } else if (!ch.isSurrogate() && allowed(ch.unicode())) {
            out += ch;
        }
    }
    return out;
}

struct Writer
{
    QXmlStreamWriter &x;

    // Only string attributes pass through xmlSafe; numbers, flags and colours produce ASCII text.
    void attr(const char *name, const QString &value) { x.writeAttribute(QLatin1String(name), xmlSafe(value)); }
    void attr(const char *name, double value) { x.writeAttribute(QLatin1String(name), num(value)); }
    void attr(const char *name, bool value) { x.writeAttribute(QLatin1String(name), flag(value)); }
    void attr(const char *name, const QColor &value) { x.writeAttribute(QLatin1String(name), colour(value)); }

    // Each line becomes an empty element that holds the line in its value attribute, the form
    // readObjectChildren and the Variables reader take back.
    void lines(const char *tag, const QStringList &values)
    {
        for (const QString &v : values) {
            x.writeEmptyElement(QLatin1String(tag));
            attr("value", v);
        }
    }

    void common(const TfrView &v)
    {
        if (!v.Name.isEmpty())
            attr("name", v.Name);
        attr("x", v.Rect.x());
        attr("y", v.Rect.y());
        attr("width", v.Rect.width());
        attr("height", v.Rect.height());
        // frameSides is written as its plain integer, the form integer() reads back.
        x.writeAttribute(QStringLiteral("frameSides"), QString::number(v.FrameSides));
        attr("frameWidth", v.FrameWidth);
        attr("frameColor", v.FrameColor);
        attr("fill", v.FillColor);
    }

    void memo(const TfrMemoView &m)
    {
        x.writeStartElement(QStringLiteral("Memo"));
        common(m);
        attr("fontFamily", m.Font.family());
        attr("fontSize", m.Font.pointSizeF());
        attr("bold", m.Font.bold());
        attr("italic", m.Font.italic());
        attr("underline", m.Font.underline());
        attr("strikeOut", m.Font.strikeOut());
        attr("textColor", m.TextColor);
        attr("hAlign", choiceName(m.HorzAlign, kHAlign));
        attr("vAlign", choiceName(m.VertAlign, kVAlign));
        attr("wordWrap", m.WordWrap);
        attr("stretched", m.Stretched);
        // Format attributes are written only for non-plain memos, so plain ones carry nothing a
        // version 1 reader would not know; reading keeps the memo's defaults for them.
        if (m.DisplayFormat != TfrMemoView::Format::Plain) {
            attr("format", choiceName(m.DisplayFormat, kFormat));
            x.writeAttribute(QStringLiteral("decimals"), QString::number(m.FormatDecimals));
            attr("thousands", m.FormatThousands);
            attr("dateFormat", m.FormatDate);
        }
        lines("Text", m.Memo);
        x.writeEndElement();
    }

    void picture(const TfrPictureView &p)
    {
        x.writeStartElement(QStringLiteral("Picture"));
        common(p);
        attr("scale", choiceName(p.ScaleMode, kScale));
        lines("Text", p.Memo);
        if (!p.Picture.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Pictures are saved as PNG whatever format they were loaded from, which readImage
            // accepts again.
            p.Picture.save(&buffer, "PNG");
            // The PNG bytes go into the Image element as base64 text, the form readImage decodes.
            x.writeTextElement(QStringLiteral("Image"), QString::fromLatin1(png.toBase64()));
        }
        x.writeEndElement();
    }

    void line(const TfrView &l)
    {
        x.writeStartElement(QStringLiteral("Line"));
        common(l);
        lines("Text", l.Memo);
        x.writeEndElement();
    }

    void shape(const TfrShapeView &s)
    {
        x.writeStartElement(QStringLiteral("Shape"));
        common(s);
        attr("shape", choiceName(s.ShapeType, kShape));
        attr("radius", s.CornerRadius);
        lines("Text", s.Memo);
        x.writeEndElement();
    }

    void band(const TfrBand &b)
    {
        x.writeStartElement(QStringLiteral("Band"));
        // The band type is written through TypeName, which TypeFromName in readBand maps back.
        attr("type", TfrBand::TypeName(b.Type));
        attr("height", b.Height);
        attr("reprint", b.ReprintOnNewPage);
        // Group settings only where set, so that templates without groups
        // stay as they were written before groups existed.
        if (!b.Condition.isEmpty())
            attr("condition", b.Condition);
        if (b.SortRecords)
            attr("sort", true);
        if (b.StartNewPage)
            attr("newPage", true);
        if (b.KeepTogether)
            attr("keepTogether", true);
        for (int i = 0; i < b.ObjectCount(); ++i) {
            const TfrView *v = b.Object(i);
            switch (v->Kind()) {
            case TfrViewKind::Memo: memo(static_cast<const TfrMemoView &>(*v)); break;
            case TfrViewKind::Picture: picture(static_cast<const TfrPictureView &>(*v)); break;
            case TfrViewKind::Line: line(*v); break;
            case TfrViewKind::Shape: shape(static_cast<const TfrShapeView &>(*v)); break;
            }
        }
        x.writeEndElement();
    }

    void page(const TfrPage &p)
    {
        x.writeStartElement(QStringLiteral("Page"));
        attr("paperWidth", p.PaperSize.width());
        attr("paperHeight", p.PaperSize.height());
        attr("orientation", choiceName(p.PageOrientation, kOrientation));
        attr("marginLeft", p.Margins.left());
        attr("marginTop", p.Margins.top());
        attr("marginRight", p.Margins.right());
        attr("marginBottom", p.Margins.bottom());
        for (int i = 0; i < p.BandCount(); ++i)
            band(*p.Band(i));
        x.writeEndElement();
    }
};

// Version 1 readers know neither groups, shapes nor display formats: a
// template that uses none of them is written as version 1 so that they still
// open it; one that does says version 2, which they refuse with a message
// instead of printing it wrongly.
int neededVersion(const std::vector<const TfrPage *> &pages)
{
    // Any group band, group setting, shape, or memo with a display format makes the file version
    // 2; a template using none of them stays at 1.
    for (const TfrPage *p : pages)
        for (int i = 0; i < p->BandCount(); ++i) {
            const TfrBand *b = p->Band(i);
            if (b->Type == TfrBandType::GroupHeader || b->Type == TfrBandType::GroupFooter || !b->Condition.isEmpty()
                || b->SortRecords || b->StartNewPage || b->KeepTogether)
                return 2;
            for (int k = 0; k < b->ObjectCount(); ++k) {
                const TfrView *v = b->Object(k);
                if (v->Kind() == TfrViewKind::Shape)
                    return 2;
                if (v->Kind() == TfrViewKind::Memo
                    && static_cast<const TfrMemoView *>(v)->DisplayFormat != TfrMemoView::Format::Plain)
                    return 2;
            }
        }
    return 1;
}

} // namespace

Checked<TfrTemplateFile::Content> TfrTemplateFile::Read(const QByteArray &data)
{
    using Result = Checked<Content>;
    // The size is checked before parsing. A 300 MB file is refused with "300 MB", the byte count
    // divided by 1024 × 1024.
    if (data.size() > kMaxFileSize)
        return Result::Failed(QStringLiteral("Die Datei ist mit %1 MB zu groß für eine Berichtsvorlage.")
                                  .arg(data.size() / (1024 * 1024)));
    Content content;
    Parser p(data);
    // Only a complete read hands back content; otherwise it is dropped along with every page
    // parsed so far.
    if (p.readDocument(content))
        return Result(std::move(content));
    // A fault in the XML anywhere in the file is reported before a fault in
    // what it says, so a damaged file reads as damaged.
    if (!p.x.hasError())
        while (p.next()) {
        }
    // The message names the line and column where the reader met the syntax error.
    if (p.xmlFailed())
        p.error = QStringLiteral("Die Datei ist keine lesbare Berichtsvorlage (XML-Fehler in Zeile %1, Spalte %2).")
                      .arg(p.x.lineNumber())
                      .arg(p.x.columnNumber());
    return Result::Failed(p.error);
}

QByteArray TfrTemplateFile::Write(const std::vector<const TfrPage *> &pages, const QStringList &variables)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    // Auto-formatting with a one-space indent puts each element on its own line.
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("ReelReport"));
    // The version is worked out before writing, from the pages about to be written.
    x.writeAttribute(QStringLiteral("version"), QString::number(neededVersion(pages)));
    Writer w{x};
    // Variables is always written, also when there are none, before the pages, the order
    // readDocument expects when it keeps the first one.
    x.writeStartElement(QStringLiteral("Variables"));
    w.lines("Variable", variables);
    x.writeEndElement();
    for (const TfrPage *page : pages)
        w.page(*page);
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}
