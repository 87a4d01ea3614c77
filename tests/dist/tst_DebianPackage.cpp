// The Debian package of the build, made once with cpack: it names its
// dependencies, holds the programs with their documents, and lintian finds
// nothing in it beyond the findings the package overrides with a reason.
#include "ProcessRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Sanitizer, fuzzing and debug builds go without the hardening flags.
constexpr bool Hardened = REEL_HARDENED;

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

// Lintian applies the overrides the package ships; any finding it still
// reports, even among its informational and pedantic ones, is a fault of the
// package.
TEST_F(DebianPackage, LintianFindsNothingThatIsNotOverridden)
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    const ProcessRun r = RunProcess(
        lintian, {"-I", "--pedantic", "--fail-on", "none", "--tag-display-limit", "0", s_deb}, 600000);
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    static const QRegularExpression tag(QStringLiteral("^[EWIPX]: "));
    QStringList findings;
    for (const QString &line : r.output.split('\n')) {
        // An unhardened build is what it is; the hardening has its own test.
        if (tag.match(line).hasMatch() && (Hardened || !line.contains("hardening")))
            findings << line;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
}

// Built with Debian's hardening flags: read-only relocations bound at start,
// checked string functions, stack protection; and no run path, which would
// make /usr/bin a library search path. Lintian's pedantic look names the
// first three; the symbols show the stack protector.
TEST_F(DebianPackage, ProgramsAreHardenedAndCarryNoRunPath)
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (!lintian.isEmpty() && Hardened) {
        const ProcessRun r = RunProcess(
            lintian, {"-I", "--pedantic", "--fail-on", "none", "--tag-display-limit", "0", s_deb}, 600000);
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        static const QRegularExpression tag(QStringLiteral("^[EWIPX]: .*(hardening|rpath|runpath|search-path)"));
        QStringList findings;
        for (const QString &line : r.output.split('\n')) {
            if (tag.match(line).hasMatch())
                findings << line;
        }
        EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
    }

    const QString root = makeTempDir("unpacked");
    const ProcessRun unpack = RunProcess("dpkg-deb", {"-x", s_deb, root});
    ASSERT_EQ(unpack.code, 0) << unpack.output.toStdString();
    for (const char *program : {"vividReelstacker", "QXReport"}) {
        SCOPED_TRACE(program);
        const QString binary = root + "usr/bin/" + program;
        const ProcessRun dynamic = RunProcess("readelf", {"--dynamic", binary});
        ASSERT_EQ(dynamic.code, 0) << dynamic.output.toStdString();
        EXPECT_FALSE(dynamic.output.contains("(RUNPATH)") || dynamic.output.contains("(RPATH)"))
            << dynamic.output.toStdString();
        if (!Hardened)
            continue;
        EXPECT_TRUE(dynamic.output.contains("BIND_NOW"));
        const ProcessRun headers = RunProcess("readelf", {"--program-headers", binary});
        EXPECT_TRUE(headers.output.contains("GNU_RELRO"));
        const ProcessRun symbols = RunProcess("readelf", {"--dyn-syms", "--wide", binary});
        EXPECT_TRUE(symbols.output.contains("__stack_chk_fail")) << "stack protector";
    }
}

// The checked string functions show in a binary only where a buffer's size
// is known when compiling, so the compile commands show what the binaries
// cannot: every object is compiled with each hardening flag dpkg-buildflags
// gives (the optimization, debug and path flags are the build type's).
TEST_F(DebianPackage, EveryObjectIsCompiledWithDebiansHardeningFlags)
{
    if (!Hardened)
        GTEST_SKIP() << "a sanitizer or debug build is not hardened";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList wanted;
    for (const char *kind : {"CPPFLAGS", "CXXFLAGS"}) {
        QProcess p;
        env.insert("DEB_BUILD_MAINT_OPTIONS", "hardening=+all");
        p.setProcessEnvironment(env);
        p.start("dpkg-buildflags", {"--get", kind});
        ASSERT_TRUE(p.waitForFinished());
        for (const QString &flag : QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(' ', Qt::SkipEmptyParts)) {
            static const QRegularExpression notHardening(QStringLiteral("^-(g|O\\d|ffile-prefix-map=.*|Wdate-time)$"));
            if (!notHardening.match(flag).hasMatch())
                wanted << flag;
        }
    }
    ASSERT_TRUE(wanted.contains("-D_FORTIFY_SOURCE=2")) << wanted.join(' ').toStdString();
    const QString commands = QString::fromUtf8(readFile(QString(REEL_BINARY_DIR) + "/compile_commands.json"));
    static const QRegularExpression command(QStringLiteral("\"command\": \"([^\"\\\\]*(?:\\\\.[^\"\\\\]*)*)\""));
    int checked = 0;
    for (auto it = command.globalMatch(commands); it.hasNext();) {
        const QStringList flags = it.next().captured(1).split(' ', Qt::SkipEmptyParts);
        for (const QString &flag : wanted)
            EXPECT_TRUE(flags.contains(flag)) << flag.toStdString() << " missing in " << flags.join(' ').toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// Each override, or each group of overrides with one reason, comes right
// after the comment that gives the reason; in the binary package's file and
// in the source package's.
TEST_F(DebianPackage, EveryLintianOverrideGivesItsReason)
{
    for (const char *file : {"debian/vividreelstacker.lintian-overrides", "debian/source/lintian-overrides"}) {
        SCOPED_TRACE(file);
        const QStringList lines = QString::fromUtf8(readFile(sourceDir() + file)).split('\n');
        bool reasoned = false;
        for (const QString &line : lines) {
            if (line.trimmed().isEmpty())
                reasoned = false;
            else if (line.startsWith('#'))
                reasoned = true;
            else
                EXPECT_TRUE(reasoned) << "no reason above: " << line.toStdString();
        }
    }
}
