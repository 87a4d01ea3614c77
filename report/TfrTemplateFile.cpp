#include "report/TfrTemplateFile.h"

#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImageReader>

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

void writeCommon(QDomElement &e, const TfrView &v)
{
    if (!v.Name.isEmpty())
        e.setAttribute(QStringLiteral("name"), v.Name);
    e.setAttribute(QStringLiteral("x"), num(v.Rect.x()));
    e.setAttribute(QStringLiteral("y"), num(v.Rect.y()));
    e.setAttribute(QStringLiteral("width"), num(v.Rect.width()));
    e.setAttribute(QStringLiteral("height"), num(v.Rect.height()));
    e.setAttribute(QStringLiteral("frameSides"), v.FrameSides);
    e.setAttribute(QStringLiteral("frameWidth"), num(v.FrameWidth));
    e.setAttribute(QStringLiteral("frameColor"), colour(v.FrameColor));
    e.setAttribute(QStringLiteral("fill"), colour(v.FillColor));
}

void writeMemo(QDomDocument &doc, QDomElement &e, const QStringList &lines)
{
    for (const QString &line : lines) {
        QDomElement t = doc.createElement(QStringLiteral("Text"));
        t.setAttribute(QStringLiteral("value"), line);
        e.appendChild(t);
    }
}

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
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("ReelReport"));
    root.setAttribute(QStringLiteral("version"), FormatVersion);
    doc.appendChild(root);

    QDomElement vars = doc.createElement(QStringLiteral("Variables"));
    for (const QString &v : variables) {
        QDomElement e = doc.createElement(QStringLiteral("Variable"));
        e.setAttribute(QStringLiteral("value"), v);
        vars.appendChild(e);
    }
    root.appendChild(vars);

    for (const TfrPage *page : pages) {
        QDomElement pe = doc.createElement(QStringLiteral("Page"));
        pe.setAttribute(QStringLiteral("paperWidth"), num(page->PaperSize.width()));
        pe.setAttribute(QStringLiteral("paperHeight"), num(page->PaperSize.height()));
        pe.setAttribute(QStringLiteral("orientation"), choiceName(page->PageOrientation, kOrientation));
        pe.setAttribute(QStringLiteral("marginLeft"), num(page->Margins.left()));
        pe.setAttribute(QStringLiteral("marginTop"), num(page->Margins.top()));
        pe.setAttribute(QStringLiteral("marginRight"), num(page->Margins.right()));
        pe.setAttribute(QStringLiteral("marginBottom"), num(page->Margins.bottom()));
        for (int b = 0; b < page->BandCount(); ++b) {
            const TfrBand *band = page->Band(b);
            QDomElement be = doc.createElement(QStringLiteral("Band"));
            be.setAttribute(QStringLiteral("type"), TfrBand::TypeName(band->Type));
            be.setAttribute(QStringLiteral("height"), num(band->Height));
            be.setAttribute(QStringLiteral("reprint"), flag(band->ReprintOnNewPage));
            for (int o = 0; o < band->ObjectCount(); ++o) {
                const TfrView *v = band->Object(o);
                QDomElement oe;
                switch (v->Kind()) {
                case TfrViewKind::Memo: {
                    const auto *m = static_cast<const TfrMemoView *>(v);
                    oe = doc.createElement(QStringLiteral("Memo"));
                    writeCommon(oe, *m);
                    oe.setAttribute(QStringLiteral("fontFamily"), m->Font.family());
                    oe.setAttribute(QStringLiteral("fontSize"), num(m->Font.pointSizeF()));
                    oe.setAttribute(QStringLiteral("bold"), flag(m->Font.bold()));
                    oe.setAttribute(QStringLiteral("italic"), flag(m->Font.italic()));
                    oe.setAttribute(QStringLiteral("underline"), flag(m->Font.underline()));
                    oe.setAttribute(QStringLiteral("strikeOut"), flag(m->Font.strikeOut()));
                    oe.setAttribute(QStringLiteral("textColor"), colour(m->TextColor));
                    oe.setAttribute(QStringLiteral("hAlign"), choiceName(m->HorzAlign, kHAlign));
                    oe.setAttribute(QStringLiteral("vAlign"), choiceName(m->VertAlign, kVAlign));
                    oe.setAttribute(QStringLiteral("wordWrap"), flag(m->WordWrap));
                    oe.setAttribute(QStringLiteral("stretched"), flag(m->Stretched));
                    break;
                }
                case TfrViewKind::Picture: {
                    const auto *p = static_cast<const TfrPictureView *>(v);
                    oe = doc.createElement(QStringLiteral("Picture"));
                    writeCommon(oe, *p);
                    oe.setAttribute(QStringLiteral("scale"), choiceName(p->ScaleMode, kScale));
                    break;
                }
                case TfrViewKind::Line:
                    oe = doc.createElement(QStringLiteral("Line"));
                    writeCommon(oe, *v);
                    break;
                }
                writeMemo(doc, oe, v->Memo);
                if (v->Kind() == TfrViewKind::Picture) {
                    const auto *p = static_cast<const TfrPictureView *>(v);
                    if (!p->Picture.isNull()) {
                        QByteArray png;
                        QBuffer buffer(&png);
                        buffer.open(QIODevice::WriteOnly);
                        p->Picture.save(&buffer, "PNG");
                        QDomElement img = doc.createElement(QStringLiteral("Image"));
                        img.appendChild(doc.createTextNode(QString::fromLatin1(png.toBase64())));
                        oe.appendChild(img);
                    }
                }
                be.appendChild(oe);
            }
            pe.appendChild(be);
        }
        root.appendChild(pe);
    }
    return doc.toByteArray(1);
}
