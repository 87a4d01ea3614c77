#include "core/SettingsXml.h"
namespace SettingsXml {
int readInt(const QDomElement &e, const QString &name, int def) { return def; }
QString readText(const QDomElement &e, const QString &name, const QString &def) { return def; }
}
void XmlNode::SetAttribute(const QString &name, const QString &value) {}
XmlNode &XmlNode::AddChild(const QString &name) { Children.emplace_back(name); return Children.back(); }
