#include "TestSupport.h"

#include "core/AppDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace TestSupport {

QString testAppDir() { return AppDir(); }

QString makeTempDir(const QString &name)
{
    QDir base(AppDir());
    base.mkpath(name);
    QDir d(base.filePath(name));
    d.removeRecursively();
    base.mkpath(name);
    return d.absolutePath() + QLatin1Char('/');
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(bytes);
}

QString sourceDir() { return QStringLiteral(REEL_SOURCE_DIR) + QLatin1Char('/'); }

}
