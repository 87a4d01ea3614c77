// The source package a distribution builds with its own tools: dpkg-source
// takes the tree, the build dependencies are named and installed, lintian
// finds nothing in the source package beyond what it overrides with a
// reason, and the binary package it describes matches cpack's (version,
// maintainer, description, dependencies). Building it takes a full build of
// the programs; tools/debian-package.sh does that and compares the two
// packages file by file.
#include "ProcessRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// The names of a dependency field, without versions, alternatives'
// separators or substitution variables.
QStringList packageNames(const QString &field)
{
    QStringList names;
    static const QRegularExpression name(QStringLiteral("^\\s*([a-z0-9][a-z0-9+.-]+)"));
    for (const QString &entry : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch())
            names << m.captured(1);
    }
    names.sort();
    return names;
}

// One field of a control stanza, its continuation lines joined.
QString controlField(const QString &stanza, const QString &field)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\n)%1:([^\\n]*(?:\\n[ \\t][^\\n]*)*)").arg(field));
    return re.match(stanza).captured(1).trimmed();
}

// A value that CPackConfig.cmake sets.
QString cpackSetting(const QString &config, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\nset\\(%1 \"([^\"]*)\"\\)").arg(name));
    return re.match(config).captured(1);
}

class DebianSource : public ::testing::Test
{
protected:
    // A copy of the tree as a source package holds it (no build folders, no
    // repository), an upstream tarball of it without debian/, and the
    // source package built from both.
    static void SetUpTestSuite()
    {
        const QString work = makeTempDir("debsrc");
        const ProcessRun version = RunProcess("dpkg-parsechangelog",
                                              {"-l", sourceDir() + "debian/changelog", "-S", "Version"});
        s_version = version.output.trimmed();
        const QString upstream = s_version.section('-', 0, 0);
        const QString name = "vividreelstacker-" + upstream;
        s_tree = work + name + '/';
        QDir().mkpath(s_tree);
        s_steps = RunProcess("sh", {"-c", "tar -C \"$1\" --exclude-vcs --exclude='./build*' --exclude=./.cache -cf - . "
                                          "| tar -C \"$2\" -xf - && cd \"$3\" && "
                                          "tar --exclude=\"$4/debian\" -czf \"vividreelstacker_$5.orig.tar.gz\" \"$4\"",
                                    "copy", sourceDir(), s_tree, work, name, upstream});
        if (s_steps.code != 0)
            return;
        s_beforeBuild = RunProcess("dpkg-source", {"--before-build", s_tree});
        const ProcessRun build = RunProcess("sh", {"-c", "cd \"$1\" && dpkg-source -b \"$2\"", "build", work, name});
        s_dsc = work + "vividreelstacker_" + s_version + ".dsc";
        if (build.code != 0)
            s_steps = build;
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_version.isEmpty());
        ASSERT_EQ(s_steps.code, 0) << s_steps.output.toStdString();
    }

    static QString control() { return QString::fromUtf8(readFile(sourceDir() + "debian/control")); }
    static QString sourceStanza() { return control().section("\n\n", 0, 0); }
    static QString binaryStanza() { return control().section("\n\n", 1, 1); }

    static ProcessRun s_steps;
    static ProcessRun s_beforeBuild;
    static QString s_version;
    static QString s_tree;
    static QString s_dsc;
};
ProcessRun DebianSource::s_steps;
ProcessRun DebianSource::s_beforeBuild;
QString DebianSource::s_version;
QString DebianSource::s_tree;
QString DebianSource::s_dsc;

} // namespace

TEST_F(DebianSource, DpkgSourceTakesTheTreeAndBuildsTheSourcePackage)
{
    EXPECT_EQ(s_beforeBuild.code, 0) << s_beforeBuild.output.toStdString();
    EXPECT_TRUE(QFileInfo(s_dsc).isFile()) << s_dsc.toStdString();
    EXPECT_TRUE(QFileInfo(sourceDir() + "debian/rules").isExecutable());
}

// The build dependencies are installed here (dpkg-checkbuilddeps), and the
// project's own list of Debian packages names each one, so that
// tools/setup.sh installs what the package build needs.
TEST_F(DebianSource, BuildDependenciesAreInstalledAndListedForSetup)
{
    const ProcessRun check = RunProcess("sh", {"-c", "cd \"$1\" && dpkg-checkbuilddeps", "check", s_tree});
    EXPECT_EQ(check.code, 0) << check.output.toStdString();

    const QStringList listed =
        QString::fromUtf8(readFile(sourceDir() + "tools/debian-packages.txt")).split('\n', Qt::SkipEmptyParts);
    const QStringList needed = packageNames(controlField(sourceStanza(), "Build-Depends"));
    ASSERT_FALSE(needed.isEmpty());
    for (const QString &package : needed) {
        // debhelper-compat is a virtual package that debhelper provides.
        const QString wanted = package == "debhelper-compat" ? QStringLiteral("debhelper") : package;
        EXPECT_TRUE(listed.contains(wanted)) << wanted.toStdString() << " is not in tools/debian-packages.txt";
    }
}

// Lintian applies the source package's own overrides; any finding it still
// reports, at any level, is a fault of the source package.
TEST_F(DebianSource, LintianFindsNothingInTheSourcePackage)
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    const ProcessRun r =
        RunProcess(lintian, {"-I", "--pedantic", "--fail-on", "none", "--tag-display-limit", "0", s_dsc}, 600000);
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    QStringList findings;
    static const QRegularExpression tag(QStringLiteral("^[EWIPX]: "));
    for (const QString &line : r.output.split('\n')) {
        if (tag.match(line).hasMatch())
            findings << line;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
}

// What debian/ says of the binary package is what cpack's package says, so
// that both ways give the same package: cpack reads the version, maintainer
// and description from debian/, and both name the same dependencies beyond
// those found from the binaries.
TEST_F(DebianSource, BinaryPackageAgreesWithCpacksPackage)
{
    const QString config = QString::fromUtf8(readFile(QString(REEL_BINARY_DIR) + "/CPackConfig.cmake"));
    EXPECT_EQ(cpackSetting(config, "CPACK_PACKAGE_VERSION") + '-' + cpackSetting(config, "CPACK_DEBIAN_PACKAGE_RELEASE"),
              s_version);
    EXPECT_EQ(cpackSetting(config, "CPACK_DEBIAN_PACKAGE_MAINTAINER"), controlField(sourceStanza(), "Maintainer"));
    EXPECT_EQ(cpackSetting(config, "CPACK_DEBIAN_PACKAGE_SECTION"), controlField(sourceStanza(), "Section"));
    EXPECT_EQ(cpackSetting(config, "CPACK_PACKAGE_NAME"), controlField(binaryStanza(), "Package"));

    QStringList depends = packageNames(controlField(binaryStanza(), "Depends"));
    EXPECT_EQ(depends, packageNames(cpackSetting(config, "CPACK_DEBIAN_PACKAGE_DEPENDS")));
    EXPECT_EQ(packageNames(controlField(binaryStanza(), "Recommends")),
              packageNames(cpackSetting(config, "CPACK_DEBIAN_PACKAGE_RECOMMENDS")));
    EXPECT_TRUE(controlField(binaryStanza(), "Depends").contains("${shlibs:Depends}"))
        << "the libraries the binaries link, as cpack finds them with dpkg-shlibdeps";
    EXPECT_EQ(cpackSetting(config, "CPACK_PACKAGE_DESCRIPTION_SUMMARY"),
              controlField(binaryStanza(), "Description").section('\n', 0, 0));
}

// The package build leaves the tests and benchmarks out: they need a display
// server and a finished package, and the project's test suite runs them.
TEST_F(DebianSource, PackageBuildConfiguresNoTestsOrBenchmarksAndHardens)
{
    const ProcessRun dryRun = RunProcess(
        "sh", {"-c", "cd \"$1\" && debian/rules -n override_dh_auto_configure", "rules", s_tree});
    EXPECT_EQ(dryRun.code, 0) << dryRun.output.toStdString();
    EXPECT_TRUE(dryRun.output.contains("-DREELSTACKER_BUILD_TESTS=OFF")) << dryRun.output.toStdString();
    EXPECT_TRUE(dryRun.output.contains("-DREELSTACKER_BUILD_BENCH=OFF"));
    const QString rules = QString::fromUtf8(readFile(sourceDir() + "debian/rules"));
    EXPECT_TRUE(rules.contains("DEB_BUILD_MAINT_OPTIONS = hardening=+all"));
}
