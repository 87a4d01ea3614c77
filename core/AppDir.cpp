#include "core/AppDir.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &appDirValue()
{
    static QString value;
    return value;
}
}

QString AppDir()
{
    QString &v = appDirValue();
    if (v.isEmpty() && QCoreApplication::instance())
        SetAppDir(QCoreApplication::applicationDirPath());
    return v;
}

void SetAppDir(const QString &dir)
{
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    appDirValue() = d;
}
