#include "report/TfrTemplateFile.h"

#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImageReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Generous bounds: a damaged number must not turn into an endless page or a
// page that never fills.
constexpr double kMaxMm = 10000.0;
constexpr double kMaxFontPt = 1000.0;

QString num(double v) { return QString::number(v, 'g', 12); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString colour(const QColor &c) { return c.name(QColor::HexArgb); }

struct Parser
{
    QString error;

    bool fail(const QString &msg)
    {
        if (error.isEmpty())
            error = msg;
        return false;
    }
    bool badValue(const QDomElement &e, const QString &attr)
    {
        return fail(QStringLiteral("Ungültiger Wert \"%1\" für \"%2\" im Element \"%3\".")
                        .arg(e.attribute(attr).left(40), attr, e.tagName()));
    }

    bool number(const QDomElement &e, const QString &attr, double &out, double min, double max)
    {
        if (!e.hasAttribute(attr))
            return true;
        bool ok = false;
        const double v = e.attribute(attr).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > max)
            return badValue(e, attr);
        out = v;
        return true;
    }
    bool integer(const QDomElement &e, const QString &attr, int &out, int min, int max)
    {
        if (!e.hasAttribute(attr))
            return true;
        bool ok = false;
        const int v = e.attribute(attr).trimmed().toInt(&ok);
        if (!ok || v < min || v > max)
            return badValue(e, attr);
        out = v;
        return true;
    }
    bool boolean(const QDomElement &e, const QString &attr, bool &out)
    {
        if (!e.hasAttribute(attr))
            return true;
        const QString v = e.attribute(attr).trimmed();
        if (v == QLatin1String("1"))
            out = true;
        else if (v == QLatin1String("0"))
            out = false;
        else
            return badValue(e, attr);
        return true;
    }
    bool color(const QDomElement &e, const QString &attr, QColor &out)
    {
        if (!e.hasAttribute(attr))
            return true;
        const QColor c = QColor::fromString(e.attribute(attr).trimmed());
        if (!c.isValid())
            return badValue(e, attr);
        out = c;
        return true;
    }
    template <typename E, size_t N>
    bool choice(const QDomElement &e, const QString &attr, E &out, const std::pair<const char *, E> (&table)[N])
    {
        if (!e.hasAttribute(attr))
            return true;
        const QString v = e.attribute(attr).trimmed();
        for (const auto &entry : table)
            if (v == QLatin1String(entry.first)) {
                out = entry.second;
                return true;
            }
        return badValue(e, attr);
    }

    bool readCommon(const QDomElement &e, TfrView &v);
    bool readMemo(const QDomElement &e, TfrMemoView &m);
    bool readPicture(const QDomElement &e, TfrPictureView &p);
    bool readBand(const QDomElement &e, TfrBand &band);
    bool readPage(const QDomElement &e, TfrPage &page);
};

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

template <typename E, size_t N>
QString choiceName(E value, const std::pair<const char *, E> (&table)[N])
{
    for (const auto &entry : table)
        if (entry.second == value)
            return QString::fromLatin1(entry.first);
    return QString::fromLatin1(table[0].first);
}

bool Parser::readCommon(const QDomElement &e, TfrView &v)
{
    v.Name = e.attribute(QStringLiteral("name"));
    double x = 0, y = 0, w = 0, h = 0;
    if (!number(e, QStringLiteral("x"), x, -kMaxMm, kMaxMm) || !number(e, QStringLiteral("y"), y, -kMaxMm, kMaxMm)
        || !number(e, QStringLiteral("width"), w, 0, kMaxMm) || !number(e, QStringLiteral("height"), h, 0, kMaxMm))
        return false;
    v.Rect = QRectF(x, y, w, h);
    if (!integer(e, QStringLiteral("frameSides"), v.FrameSides, 0, TfrFrame::All)
        || !number(e, QStringLiteral("frameWidth"), v.FrameWidth, 0, 100)
        || !color(e, QStringLiteral("frameColor"), v.FrameColor) || !color(e, QStringLiteral("fill"), v.FillColor))
        return false;
    v.Memo.clear();
    for (QDomElement t = e.firstChildElement(QStringLiteral("Text")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("Text")))
        v.Memo << t.attribute(QStringLiteral("value"));
    return true;
}

bool Parser::readMemo(const QDomElement &e, TfrMemoView &m)
{
    if (!readCommon(e, m))
        return false;
    if (e.hasAttribute(QStringLiteral("fontFamily")))
        m.Font.setFamily(e.attribute(QStringLiteral("fontFamily")));
    double size = m.Font.pointSizeF();
    bool bold = m.Font.bold(), italic = m.Font.italic(), underline = m.Font.underline(),
         strike = m.Font.strikeOut();
    if (!number(e, QStringLiteral("fontSize"), size, 1, kMaxFontPt) || !boolean(e, QStringLiteral("bold"), bold)
        || !boolean(e, QStringLiteral("italic"), italic) || !boolean(e, QStringLiteral("underline"), underline)
        || !boolean(e, QStringLiteral("strikeOut"), strike) || !color(e, QStringLiteral("textColor"), m.TextColor)
        || !choice(e, QStringLiteral("hAlign"), m.HorzAlign, kHAlign)
        || !choice(e, QStringLiteral("vAlign"), m.VertAlign, kVAlign)
        || !boolean(e, QStringLiteral("wordWrap"), m.WordWrap) || !boolean(e, QStringLiteral("stretched"), m.Stretched))
        return false;
    m.Font.setPointSizeF(size);
    m.Font.setBold(bold);
    m.Font.setItalic(italic);
    m.Font.setUnderline(underline);
    m.Font.setStrikeOut(strike);
    return true;
}

bool Parser::readPicture(const QDomElement &e, TfrPictureView &p)
{
    if (!readCommon(e, p) || !choice(e, QStringLiteral("scale"), p.ScaleMode, kScale))
        return false;
    const QDomElement img = e.firstChildElement(QStringLiteral("Image"));
    if (img.isNull())
        return true;
    const auto decoded = QByteArray::fromBase64Encoding(img.text().trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" ist beschädigt.").arg(p.Name));
    if (decoded.decoded.isEmpty())
        return true;
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.read(&p.Picture))
        return fail(QStringLiteral("Das Bild des Objekts \"%1\" kann nicht gelesen werden.").arg(p.Name));
    return true;
}

bool Parser::readBand(const QDomElement &e, TfrBand &band)
{
    const QString type = e.attribute(QStringLiteral("type"));
    if (!TfrBand::TypeFromName(type, band.Type))
        return badValue(e, QStringLiteral("type"));
    if (!number(e, QStringLiteral("height"), band.Height, 0, kMaxMm)
        || !boolean(e, QStringLiteral("reprint"), band.ReprintOnNewPage))
        return false;
    for (QDomElement o = e.firstChildElement(); !o.isNull(); o = o.nextSiblingElement()) {
        const QString tag = o.tagName();
        if (tag == QLatin1String("Memo")) {
            auto m = std::make_unique<TfrMemoView>();
            if (!readMemo(o, *m))
                return false;
            band.AddObject(std::move(m));
        } else if (tag == QLatin1String("Picture")) {
            auto p = std::make_unique<TfrPictureView>();
            if (!readPicture(o, *p))
                return false;
            band.AddObject(std::move(p));
        } else if (tag == QLatin1String("Line")) {
            auto l = std::make_unique<TfrLineView>();
            if (!readCommon(o, *l))
                return false;
            band.AddObject(std::move(l));
        }
    }
    return true;
}

bool Parser::readPage(const QDomElement &e, TfrPage &page)
{
    double w = page.PaperSize.width(), h = page.PaperSize.height();
    double l = page.Margins.left(), t = page.Margins.top(), r = page.Margins.right(), b = page.Margins.bottom();
    if (!number(e, QStringLiteral("paperWidth"), w, 1, kMaxMm) || !number(e, QStringLiteral("paperHeight"), h, 1, kMaxMm)
        || !choice(e, QStringLiteral("orientation"), page.PageOrientation, kOrientation)
        || !number(e, QStringLiteral("marginLeft"), l, 0, kMaxMm) || !number(e, QStringLiteral("marginTop"), t, 0, kMaxMm)
        || !number(e, QStringLiteral("marginRight"), r, 0, kMaxMm)
        || !number(e, QStringLiteral("marginBottom"), b, 0, kMaxMm))
        return false;
    page.PaperSize = QSizeF(w, h);
    page.Margins = QMarginsF(l, t, r, b);
    const QRectF content = page.ContentRect();
    if (content.width() <= 0 || content.height() <= 0)
        return fail(QStringLiteral("Die Seitenränder sind größer als das Papier."));
    for (QDomElement be = e.firstChildElement(QStringLiteral("Band")); !be.isNull();
         be = be.nextSiblingElement(QStringLiteral("Band"))) {
        auto band = std::make_unique<TfrBand>();
        if (!readBand(be, *band))
            return false;
        page.AddBand(std::move(band));
    }
    return true;
}

// XML 1.0 cannot hold most control characters, noncharacters or lone
// surrogates; one of them would make the saved template unreadable, so the
// writer leaves them out.
QString xmlSafe(const QString &text)
{
    auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || (c >= 0x10000 && c <= 0x10FFFF);
    };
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

    void attr(const char *name, const QString &value) { x.writeAttribute(QLatin1String(name), xmlSafe(value)); }
    void attr(const char *name, double value) { x.writeAttribute(QLatin1String(name), num(value)); }
    void attr(const char *name, bool value) { x.writeAttribute(QLatin1String(name), flag(value)); }
    void attr(const char *name, const QColor &value) { x.writeAttribute(QLatin1String(name), colour(value)); }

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
            p.Picture.save(&buffer, "PNG");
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

    void band(const TfrBand &b)
    {
        x.writeStartElement(QStringLiteral("Band"));
        attr("type", TfrBand::TypeName(b.Type));
        attr("height", b.Height);
        attr("reprint", b.ReprintOnNewPage);
        for (int i = 0; i < b.ObjectCount(); ++i) {
            const TfrView *v = b.Object(i);
            switch (v->Kind()) {
            case TfrViewKind::Memo: memo(static_cast<const TfrMemoView &>(*v)); break;
            case TfrViewKind::Picture: picture(static_cast<const TfrPictureView &>(*v)); break;
            case TfrViewKind::Line: line(*v); break;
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

} // namespace

bool TfrTemplateFile::Read(const QByteArray &data, Content &content, QString *error)
{
    content.Pages.clear();
    content.Variables.clear();
    Parser p;
    auto done = [&](bool ok) {
        if (!ok && error)
            *error = p.error;
        return ok;
    };

    QDomDocument doc;
    QString xmlError;
    int line = 0, column = 0;
    if (!doc.setContent(data, &xmlError, &line, &column)) {
        p.fail(QStringLiteral("Die Datei ist keine lesbare Berichtsvorlage (XML-Fehler in Zeile %1, Spalte %2).")
                   .arg(line)
                   .arg(column));
        return done(false);
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("ReelReport")) {
        p.fail(QStringLiteral("Die Datei ist keine Berichtsvorlage."));
        return done(false);
    }
    bool ok = false;
    const int version = root.attribute(QStringLiteral("version")).trimmed().toInt(&ok);
    if (!ok || version < 1) {
        p.fail(QStringLiteral("Die Berichtsvorlage hat keine gültige Formatversion."));
        return done(false);
    }
    if (version > FormatVersion) {
        p.fail(QStringLiteral("Die Berichtsvorlage hat die neuere Formatversion %1; dieses Programm liest "
                              "Vorlagen bis zur Formatversion %2.")
                   .arg(version)
                   .arg(FormatVersion));
        return done(false);
    }

    const QDomElement vars = root.firstChildElement(QStringLiteral("Variables"));
    for (QDomElement v = vars.firstChildElement(QStringLiteral("Variable")); !v.isNull();
         v = v.nextSiblingElement(QStringLiteral("Variable")))
        content.Variables << v.attribute(QStringLiteral("value"));

    for (QDomElement pe = root.firstChildElement(QStringLiteral("Page")); !pe.isNull();
         pe = pe.nextSiblingElement(QStringLiteral("Page"))) {
        auto page = std::make_unique<TfrPage>();
        if (!p.readPage(pe, *page))
            return done(false);
        content.Pages.push_back(std::move(page));
    }
    return done(true);
}

QByteArray TfrTemplateFile::Write(const std::vector<const TfrPage *> &pages, const QStringList &variables)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("ReelReport"));
    x.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    Writer w{x};
    x.writeStartElement(QStringLiteral("Variables"));
    w.lines("Variable", variables);
    x.writeEndElement();
    for (const TfrPage *page : pages)
        w.page(*page);
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}
