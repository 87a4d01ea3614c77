#include "core/SettingsXml.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

void XmlNode::SetAttribute(const QString &name, const QString &value)
{
    for (auto &attribute : Attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    Attributes.append({name, value});
}

XmlNode &XmlNode::AddChild(const QString &name)
{
    Children.emplace_back(name);
    return Children.back();
}

void XmlNode::AddDom(const QDomNode &node)
{
    Children.emplace_back();
    Children.back().Dom = node;
}

namespace SettingsXml {

int readInt(const QDomElement &e, const QString &name, int def)
{
    if (!e.hasAttribute(name))
        return def;
    bool ok = false;
    const int value = e.attribute(name).trimmed().toInt(&ok, 10);
    return ok ? value : -1;
}

bool parseBool(const QString &text, bool def)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok, 10);
    if (ok)
        return whole != 0;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return false;
}

bool readBool(const QDomElement &e, const QString &name, bool def)
{
    if (!e.hasAttribute(name))
        return def;
    return parseBool(e.attribute(name), def);
}

QString readText(const QDomElement &e, const QString &name, const QString &def)
{
    if (!e.hasAttribute(name))
        return def;
    return e.attribute(name);
}

QStringList readList(const QDomElement &list, const QString &attribute)
{
    QStringList items;
    for (QDomElement child = list.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.hasAttribute(attribute))
            items.append(child.attribute(attribute));
    }
    return items;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

namespace {

// True when the prolog declares a Unicode encoding, or a byte-order mark
// says so; such a file is handed to the parser as it is.
bool isUnicodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return false;
    static const QRegularExpression encoding(
        QStringLiteral("encoding\\s*=\\s*[\"']\\s*(utf-?8|utf-?16)"),
        QRegularExpression::CaseInsensitiveOption);
    return encoding.match(QString::fromLatin1(bytes.left(end))).hasMatch();
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}

namespace {

enum class Scan { Fits, Malformed, TooDeep, TooLarge };

// One pass of the stream reader, which takes time and memory in proportion
// to the file, before the document parser, which does not with deep nesting.
template<class Input>
Scan scanBounds(const Input &input)
{
    QXmlStreamReader reader(input);
    int depth = 0;
    qint64 nodes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxDepth)
                return Scan::TooDeep;
            nodes += 1 + reader.attributes().size();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return Scan::Malformed;
        default:
            ++nodes;
            break;
        }
        if (nodes > MaxNodes)
            return Scan::TooLarge;
    }
    return reader.hasError() ? Scan::Malformed : Scan::Fits;
}

QString boundsMessage(const QString &path, Scan scan)
{
    const QString reason = scan == Scan::TooDeep
        ? QStringLiteral("Ihre Elemente sind mehr als %1 Ebenen tief verschachtelt").arg(MaxDepth)
        : QStringLiteral("Sie ist zu groß für eine Einstellungsdatei");
    return QStringLiteral("Die Einstellungsdatei \"%1\" wird nicht gelesen: %2. Es gelten die "
                          "Standardeinstellungen; beim Beenden wird die Datei neu geschrieben.")
        .arg(QDir::toNativeSeparators(path), reason);
}

int depthOf(const QDomNode &top)
{
    // Iterative: the tree came from a file.
    int deepest = 0;
    QList<std::pair<QDomNode, int>> stack{{top, 1}};
    while (!stack.isEmpty()) {
        const auto [node, depth] = stack.takeLast();
        deepest = qMax(deepest, depth);
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (c.isElement())
                stack.append({c, depth + 1});
        }
    }
    return deepest;
}

int depthOf(const XmlNode &node)
{
    if (!node.Dom.isNull())
        return depthOf(node.Dom);
    int deepest = 0;
    for (const XmlNode &child : node.Children)
        deepest = qMax(deepest, depthOf(child));
    return deepest + 1;
}

// Deeper trees are written without indentation, which would otherwise grow
// with the square of the depth.
constexpr int MaxIndentedDepth = 32;

}

QDomDocument parseFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxFileSize) {
        if (problem)
            *problem = boundsMessage(path, Scan::TooLarge);
        return {};
    }
    // Asking for the whole bound at once would allocate (and clear) 16 MB on
    // every start for a file of a few kilobytes.
    QByteArray bytes = file.read(qMin(file.size(), MaxFileSize) + 1);
    if (bytes.size() <= MaxFileSize && !file.atEnd())
        bytes += file.read(MaxFileSize + 1 - bytes.size());
    if (bytes.size() > MaxFileSize) {
        if (problem)
            *problem = boundsMessage(path, Scan::TooLarge);
        return {};
    }
    const bool unicode = isUnicodeFile(bytes);
    const QString text = unicode ? QString() : Cp1252::decode(bytes);
    const Scan scan = unicode ? scanBounds(bytes) : scanBounds(text);
    if (scan == Scan::Malformed)
        return {};
    if (scan != Scan::Fits) {
        if (problem)
            *problem = boundsMessage(path, scan);
        return {};
    }
    QDomDocument doc;
    const bool ok = unicode ? bool(doc.setContent(bytes)) : bool(doc.setContent(text));
    if (!ok || doc.documentElement().isNull())
        return {};
    return doc;
}

QByteArray toFileBytes(const XmlNode &root)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(depthOf(root) <= MaxIndentedDepth);
    w.setAutoFormattingIndent(2);
    writeNode(w, root);

    QByteArray out("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n");
    out.reserve(out.size() + text.size() + 64);
    // Plain ASCII goes straight through; anything else asks the encoder,
    // which decides what Windows-1252 can hold.
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            if (isXmlChar(c))
                out += char(c);
            continue;
        }
        QString s{QChar(char16_t(c))};
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            s += QChar(*p);
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        } else if (QChar::isSurrogate(c)) {
            // A half pair stands for nothing; it is written as the
            // replacement character, like any text conversion does.
            c = QChar::ReplacementCharacter;
            s = QString{QChar(char16_t(c))};
        }
        if (!isXmlChar(c))
            continue;
        // '?' comes out of the encoder for characters it cannot hold.
        const QByteArray encoded = Cp1252::encode(s);
        if (encoded == "?")
            out += "&#" + QByteArray::number(quint32(c)) + ';';
        else
            out += encoded;
    }
    out += '\n';
    return out;
}

void writeNode(QXmlStreamWriter &w, const XmlNode &node)
{
    if (!node.Dom.isNull()) {
        writeDomNode(w, node.Dom);
        return;
    }
    w.writeStartElement(node.Name);
    for (const auto &attribute : node.Attributes)
        w.writeAttribute(attribute.first, attribute.second);
    for (const XmlNode &child : node.Children)
        writeNode(w, child);
    w.writeEndElement();
}

namespace {

// The name as toFileBytes writes it, or nothing when the file cannot hold
// it as a name. toFileBytes leaves out what XML does not allow and writes
// what Windows-1252 cannot hold as a character reference, which is no part
// of a name: those characters are left out here, and what is left must
// still begin the way a name begins.
QString writtenName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (!c.isSurrogate() && isXmlChar(c.unicode()) && Cp1252::canEncode(QStringView(&c, 1)))
            out += c;
    }
    // The characters of a name that may not begin one, as far as
    // Windows-1252 has them.
    if (!out.isEmpty() && (out.front().isDigit() || out.front() == u'-' || out.front() == u'.' || out.front() == u'\u00B7'))
        return {};
    return out;
}

}

QList<std::pair<QString, QString>> sortedAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QList<std::pair<QString, QString>> sorted;
    sorted.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        QString name = writtenName(a.name());
        if (!name.isEmpty())
            sorted.append({std::move(name), a.value()});
    }
    // By name, and for names that only differ in what is left out, by value,
    // so that which of them stays does not depend on the reading order.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const auto &a, const auto &b) { return a.first == b.first; }),
                 sorted.end());
    return sorted;
}

void writeDomNode(QXmlStreamWriter &w, const QDomNode &node)
{
    // Iterative: a tree handed to the writer may be deeper than the stack
    // would allow one call per level. An element is visited twice, once to
    // open it and once, after its children, to close it.
    QList<std::pair<QDomNode, bool>> pending{{node, false}};
    while (!pending.isEmpty()) {
        const auto [n, closing] = pending.takeLast();
        if (closing) {
            w.writeEndElement();
        } else if (n.isElement()) {
            const QDomElement e = n.toElement();
            // An element whose name the file cannot hold is left out with
            // all it holds: written under a shortened name it could read
            // back as an element of ours, "Settings" among them.
            if (writtenName(e.tagName()) != e.tagName())
                continue;
            w.writeStartElement(e.tagName());
            for (const auto &[name, value] : sortedAttributes(e))
                w.writeAttribute(name, value);
            pending.append({n, true});
            for (QDomNode child = e.lastChild(); !child.isNull(); child = child.previousSibling())
                pending.append({child, false});
        } else if (n.isCDATASection()) {
            w.writeCDATA(n.toCDATASection().data());
        } else if (n.isText()) {
            const QString t = n.toText().data();
            // Indentation between elements is the writer's own business.
            if (!t.trimmed().isEmpty())
                w.writeCharacters(t);
        } else if (n.isComment()) {
            w.writeComment(n.toComment().data());
        } else if (n.isProcessingInstruction()) {
            const QDomProcessingInstruction pi = n.toProcessingInstruction();
            if (writtenName(pi.target()) == pi.target())
                w.writeProcessingInstruction(pi.target(), pi.data());
        }
    }
}

}
