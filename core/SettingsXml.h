#pragma once
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <list>
#include <utility>

class QXmlStreamWriter;

// An element to be written, with its attributes in the order they were set
// (the DOM keeps no attribute order). A node whose Dom is set stands for
// that DOM node and is written as it is.
struct XmlNode {
    QString Name;
    QList<std::pair<QString, QString>> Attributes;
    std::list<XmlNode> Children; // std::list: references to children stay valid
    QDomNode Dom;

    XmlNode() = default;
    explicit XmlNode(const QString &name) : Name(name) {}

    // An attribute that is already there takes the new value in its place.
    void SetAttribute(const QString &name, const QString &value);
    XmlNode &AddChild(const QString &name);
    void AddDom(const QDomNode &node);
};

// The value rules of the settings file and the file's encoding.
namespace SettingsXml {

// Absent gives def; present but not a decimal integer gives -1.
int readInt(const QDomElement &e, const QString &name, int def);
// Absent or empty gives def; "0" false, any other number true, True/False in
// any case; anything else false.
bool readBool(const QDomElement &e, const QString &name, bool def);
bool parseBool(const QString &text, bool def);
// Absent gives def; present gives the value, also when it is empty.
QString readText(const QDomElement &e, const QString &name, const QString &def);
// The attribute of every child element, whatever its name, in document order.
// A child without the attribute adds nothing.
QStringList readList(const QDomElement &list, const QString &attribute);

QString boolText(bool value);

// Bounds of a settings file the parser accepts. Real files are a few
// kilobytes and a handful of levels deep; the bounds keep a hostile file
// from holding up the start or taking memory far beyond its size.
constexpr int MaxDepth = 256;
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
constexpr qint64 MaxNodes = 500000;

// Parses a settings file. Text is 8-bit Windows-1252 unless the file
// declares UTF-8/UTF-16 or starts with a byte-order mark. Answers a null
// document when the file is missing or not well-formed; also when it
// exceeds a bound above, and then problem (when given) receives a German
// message saying so.
QDomDocument parseFile(const QString &path, QString *problem = nullptr);
// The file's bytes for a document rooted at root: an XML declaration naming
// iso-8859-1, then the tree, indented unless it is deeper than a settings
// file of this program ever is. Characters Windows-1252 cannot hold become
// character references; characters XML 1.0 does not allow are dropped.
QByteArray toFileBytes(const XmlNode &root);

void writeNode(QXmlStreamWriter &w, const XmlNode &node);
void writeDomNode(QXmlStreamWriter &w, const QDomNode &node);
// An element's attributes by name, as name and value: the DOM holds them in
// a hash, whose order depends on the order they were read in, and a saved
// file must not change when it is read back and saved again. The names are
// the ones the file gets (characters XML does not allow are left out when it
// is written, see toFileBytes); a name that comes out empty, or the same as
// one before it, is dropped, since the file could not be read back with it.
QList<std::pair<QString, QString>> sortedAttributes(const QDomElement &element);

}
