#include "core/SystemHelpers.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The program writes its answer under another name and renames it when
// done, so the file appears complete or not at all.
QByteArray waitForFile(const QString &path)
{
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000))
        return QByteArray();
    return TestSupport::readFile(path);
}

// Stands in for the desktop's handler: notes every address handed to it
// instead of opening it.
class DesktopHandler : public QObject
{
    Q_OBJECT
public:
    DesktopHandler()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopHandler() override
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }

private:
    static constexpr const char *Schemes[] = {"file", "http", "https"};
};

} // namespace

TEST(SystemHelpers, ExecuteFileStartsAProgramWithParametersAndFolder)
{
    const QString dir = TestSupport::makeTempDir(u"start"_qs);
    const QString work = TestSupport::makeTempDir(u"arbeit"_qs);
    const QString out = dir + u"/out.txt"_qs;
    const QString script = dir + u"/prog.sh"_qs;
    TestSupport::writeFile(script, ("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                                    + out.toUtf8() + ".tmp' && mv '" + out.toUtf8() + ".tmp' '" + out.toUtf8()
                                    + "'\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The parameters reach the program as words, never through a shell.
    ExecuteFile(script, u"-mapid 1000 \"Hilfe Datei.chm\" ;touch_x $(id)"_qs, work);
    const QByteArray text = waitForFile(out);
    const QString expectedDir = QFileInfo(work).canonicalFilePath();
    EXPECT_EQ(text, expectedDir.toUtf8() + "\n[-mapid]\n[1000]\n[Hilfe Datei.chm]\n[;touch_x]\n[$(id)]\n");
}

// A program that is not there starts nothing, is not handed to the desktop
// as a document either, and brings up no message.
TEST(SystemHelpers, ExecuteFileReportsNothingForMissingPrograms)
{
    DesktopHandler desktop;
    const qsizetype windows = QApplication::topLevelWidgets().size();

    // A document does reach the stand-in, so its silence below means something.
    const QString document = TestSupport::makeTempDir(u"dokument"_qs) + u"/liesmich.txt"_qs;
    TestSupport::writeFile(document, "Text");
    ExecuteFile(document, QString(), QString());
    ASSERT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath())});
    desktop.opened.clear();

    for (const QString &missing : {u"/nonexistent/programm"_qs, QString(), u"kein-solches-programm-xyz"_qs}) {
        EXPECT_NO_THROW(ExecuteFile(missing, u"x"_qs, QString())) << missing.toStdString();
    }
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.first().toString().toStdString();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

#include "tst_SystemHelpers.moc"
