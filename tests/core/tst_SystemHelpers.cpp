#include "core/SystemHelpers.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {
QByteArray waitForFile(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (QFileInfo(path).size() > 0) {
            QThread::msleep(50);
            return TestSupport::readFile(path);
        }
        QThread::msleep(20);
    }
    return QByteArray();
}
}

TEST(SystemHelpers, ExecuteFileStartsAProgramWithParametersAndFolder)
{
    const QString dir = TestSupport::makeTempDir(u"start"_qs);
    const QString work = TestSupport::makeTempDir(u"arbeit"_qs);
    const QString out = dir + u"/out.txt"_qs;
    const QString script = dir + u"/prog.sh"_qs;
    TestSupport::writeFile(script, ("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                                    + out.toUtf8() + "'\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The parameters reach the program as words, never through a shell.
    ExecuteFile(script, u"-mapid 1000 \"Hilfe Datei.chm\" ;touch_x $(id)"_qs, work);
    const QByteArray text = waitForFile(out);
    const QString expectedDir = QFileInfo(work).canonicalFilePath();
    EXPECT_EQ(text, expectedDir.toUtf8() + "\n[-mapid]\n[1000]\n[Hilfe Datei.chm]\n[;touch_x]\n[$(id)]\n");
}

TEST(SystemHelpers, ExecuteFileReportsNothingForMissingPrograms)
{
    ExecuteFile(u"/nonexistent/programm"_qs, u"x"_qs, QString());
    ExecuteFile(QString(), QString(), QString());
    ExecuteFile(u"kein-solches-programm-xyz"_qs, QString(), QString());
    SUCCEED();
}
