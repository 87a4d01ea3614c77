#include "core/TSettings.h"

#include "core/AppDir.h"
#include "core/SettingsXml.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QProcess>

TSettings::TSettings()
{
    SetDefaults();
}

TSettings::~TSettings() = default;

void TSettings::SetDefaults() {}
void TSettings::Load() {}
void TSettings::Save() {}
void TSettings::ShowFormHelp(const QObject *form) const {}
void TSettings::ShowHelpContext(int context) const {}

namespace {
std::unique_ptr<TSettings> &globalSettings()
{
    static std::unique_ptr<TSettings> s;
    return s;
}
}

TSettings *Settings() { return globalSettings().get(); }

TSettings *SetSettings(std::unique_ptr<TSettings> settings)
{
    globalSettings() = std::move(settings);
    return globalSettings().get();
}

int XmlReadPositionInt(const QString &, const QString &, int defaultValue, const QDomElement &) { return defaultValue; }
QString XmlReadPositionString(const QString &, const QString &, const QString &defaultValue, const QDomElement &) { return defaultValue; }
void XmlWritePositionInt(const QString &, const QString &, int, QDomElement) {}
void XmlWritePositionString(const QString &, const QString &, const QString &, QDomElement) {}
void XmlEmptyElement(QDomElement) {}
