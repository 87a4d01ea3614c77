// The Debian package of the build, made once with cpack: it names its
// dependencies, holds the programs with their documents, and lintian finds
// nothing in it beyond the findings the package overrides with a reason.
#include "ProcessRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class DebianPackage : public ::testing::Test
{
protected:
    // Packaging compresses the programs: minutes for a sanitizer build on a
    // busy machine, so every test shares one package.
    static void SetUpTestSuite()
    {
        const QString out = makeTempDir("deb");
        s_cpack = RunProcess(REEL_CPACK_COMMAND,
                             {"-G", "DEB", "--config", QString(REEL_BINARY_DIR) + "/CPackConfig.cmake", "-B", out},
                             300000);
        const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
        s_deb = debs.size() == 1 ? out + debs.first() : QString();
    }
    void SetUp() override
    {
        ASSERT_EQ(s_cpack.code, 0) << s_cpack.output.toStdString();
        ASSERT_FALSE(s_deb.isEmpty()) << "one package: " << s_cpack.output.toStdString();
    }

    static QString field(const char *name)
    {
        const ProcessRun r = RunProcess("dpkg-deb", {"-f", s_deb, name});
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        return r.output;
    }

    static ProcessRun s_cpack;
    static QString s_deb;
};
ProcessRun DebianPackage::s_cpack;
QString DebianPackage::s_deb;

} // namespace

TEST_F(DebianPackage, NamesItsDependenciesAndMaintainer)
{
    EXPECT_TRUE(QFileInfo(s_deb).fileName().startsWith("vividreelstacker_2.0.0-1_"));

    const QString depends = field("Depends");
    for (const char *d : {"libqt6widgets6", "libqt6help6", "libqt6webenginewidgets6", "libqscintilla2-qt6", "libc6",
                          "libqt6sql6-sqlite", "libmediainfo0v5"})
        EXPECT_TRUE(depends.contains(d)) << d << " in " << depends.toStdString();

    EXPECT_EQ(field("Maintainer").trimmed(), "vividReelstacker Maintainers <maintainers@vividreelstacker.de>");
    // A synopsis line and a long description of several lines after it.
    EXPECT_GE(field("Description").trimmed().count('\n'), 10);
}

TEST_F(DebianPackage, HoldsTheProgramsTheirFilesAndDocuments)
{
    const ProcessRun contents = RunProcess("dpkg-deb", {"-c", s_deb});
    ASSERT_EQ(contents.code, 0);
    for (const char *f : {"./usr/bin/vividReelstacker", "./usr/bin/QXReport",
                          "./usr/share/vividReelstacker/help/vividReelstacker.qhc",
                          "./usr/share/vividReelstacker/Templates/Filmliste.frf",
                          "./usr/share/applications/vividReelstacker.desktop",
                          "./usr/share/applications/QXReport.desktop",
                          "./usr/share/mime/packages/vividReelstacker-mime.xml",
                          "./usr/share/icons/hicolor/scalable/apps/vividReelstacker.svg",
                          "./usr/share/icons/hicolor/48x48/apps/vividReelstacker.png",
                          "./usr/share/metainfo/de.vividreelstacker.vividreelstacker.metainfo.xml",
                          "./usr/share/metainfo/de.vividreelstacker.qxreport.metainfo.xml",
                          "./usr/share/man/man1/vividReelstacker.1.gz", "./usr/share/man/man1/QXReport.1.gz",
                          "./usr/share/doc/vividreelstacker/copyright",
                          "./usr/share/doc/vividreelstacker/changelog.Debian.gz",
                          "./usr/share/lintian/overrides/vividreelstacker"})
        EXPECT_TRUE(contents.output.contains(QString(f) + "\n")) << f;
}

// Lintian applies the overrides the package ships; any error or warning it
// still reports is a fault of the package.
TEST_F(DebianPackage, LintianReportsNoErrorOrWarningThatIsNotOverridden)
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    const ProcessRun r = RunProcess(lintian, {"--fail-on", "none", "--no-tag-display-limit", s_deb}, 600000);
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    QStringList findings;
    for (const QString &line : r.output.split('\n')) {
        if (line.startsWith("E: ") || line.startsWith("W: "))
            findings << line;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
}

TEST_F(DebianPackage, EveryLintianOverrideGivesItsReason)
{
    const QStringList lines =
        QString::fromUtf8(readFile(sourceDir() + "dist/debian/lintian-overrides")).split('\n');
    QString previous;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) {
            EXPECT_TRUE(previous.startsWith('#')) << "no reason above: " << line.toStdString();
        }
        previous = line;
    }
}
