// Small programs whose output is written down from Delphi's documented
// library behaviour: scripts are written by people who know Delphi, and
// these are the places where a near miss changes what a script finds on a
// page. Each case is a folder under delphi/<group>/<case>: program.pas runs
// through the engine and must print expected.txt, what Delphi prints, one
// ShowMessage a line ("ERROR: " and the message for a script that raises).
// Each group's about.txt says what its cases pin down.
//
// The engine writes numbers with '.' as decimal separator and ',' for
// thousands on every machine (scripts parse web pages the same way
// everywhere); the rows use those separators where Delphi would use the
// desktop's.
#include "PascalTestHelpers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Program
{
    std::string group;
    std::string name;
    QString folder;
};

void PrintTo(const Program &p, std::ostream *os)
{
    *os << p.group << "/" << p.name;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(%1 missing)").arg(path);
    return QString::fromUtf8(file.readAll());
}

std::vector<Program> programs()
{
    std::vector<Program> all;
    const QDir root(QStringLiteral(DELPHI_CASES_DIR));
    for (const QString &group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir groupDir(root.filePath(group));
        for (const QString &name : groupDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            all.push_back({group.toStdString(), name.toStdString(), groupDir.filePath(name)});
    }
    return all;
}

class DelphiReference : public ::testing::TestWithParam<Program>
{
};

TEST_P(DelphiReference, PrintsWhatDelphiPrints)
{
    const QString folder = GetParam().folder;
    QString expected = readText(folder + QStringLiteral("/expected.txt"));
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    CapturingScripter s;
    EXPECT_EQ(s.run(readText(folder + QStringLiteral("/program.pas"))), expected.replace(u'\n', u'|'));
}

// Every group has cases, so a folder that went missing fails instead of
// silently running nothing.
TEST(DelphiReferenceCases, EveryGroupHasCases)
{
    const std::vector<Program> all = programs();
    ASSERT_FALSE(all.empty()) << DELPHI_CASES_DIR;
    const QDir root(QStringLiteral(DELPHI_CASES_DIR));
    for (const QString &group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Program &p) { return p.group == group.toStdString(); }))
            << group.toStdString();
}

std::string rowName(const ::testing::TestParamInfo<Program> &info)
{
    return info.param.group + "_" + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DelphiReference, ::testing::ValuesIn(programs()), rowName);

} // namespace
