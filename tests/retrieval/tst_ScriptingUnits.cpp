// Script units as the script window meets them: a script of the scripts
// folder uses units beside it; a long chain of units runs, many units named
// in another letter case are all found, and a unit over its size bound is
// reported in German with its file, the window and the film unharmed.
#include "ScriptingTestSupport.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "kit/TCorelButton.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/TScriptResultsPage.h"
#include "retrieval/TfrmScripting.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ScriptingUnits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = freshScriptsFolder();
        film.Nummer = 3;
        film.SetTitel(QStringLiteral("Alien"));
    }
    void TearDown() override
    {
        window.reset();
        SetFrmMessageBox(nullptr);
        QDir(folder).removeRecursively();
    }

    void writeUnit(const QString &name, const QByteArray &text)
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Opens the window over the scripts written so far and runs the script
    // of the given title as the user does: select its row, then "Run".
    // `unitsBytes` replaces the bound of all units of one compilation.
    void openAndRun(const QString &titel, qint64 unitsBytes = 0)
    {
        SetFrmMessageBox(&box);
        window = std::make_unique<TfrmScripting>(nullptr, nullptr);
        if (unitsBytes > 0)
            window->Scripter->limits().maxUnitsBytes = unitsBytes;
        window->SetMessageBox(&box);
        window->SetMovie(&film);
        window->FillScriptList();
        window->show();
        const auto rows = window->lstScripts->findItems(titel, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        window->lstScripts->setCurrentItem(rows.first());
        window->ActionAllRunExecute();
    }
    QString newTitle() const { return window->tsErgebnisse->RowOf(fieldTitel)->text(2); }

    QString folder;
    FakeMessageBox box;
    TMovie film;
    std::unique_ptr<TfrmScripting> window;
};

TEST_F(ScriptingUnits, ALongChainOfUnitsRuns)
{
    const int length = 20000; // a chain this long once ended the program
    for (int i = 0; i < length; ++i) {
        const QByteArray n = QByteArray::number(i), next = QByteArray::number(i + 1);
        writeUnit(QStringLiteral("Kette%1.psc").arg(i),
                  "unit Kette" + n + ";\n" + (i + 1 < length ? "uses Kette" + next + ";\n" : "") + "var Tiefe" + n
                      + ";\nbegin Tiefe" + n + " := " + (i + 1 < length ? "Tiefe" + next + " + 1" : "1") + "; end.\n");
    }
    writeScript(folder, "k.qxs", "Kette",
                "uses Kette0;\r\nbegin SetField(fieldTitel, 'Tiefe ' + IntToStr(Tiefe0)); ShowResults; end.\r\n");
    // the chain's 1.6 MB exceed the shipped bound of all units; only its depth is tested here
    openAndRun(QStringLiteral("Kette"), 4 * 1024 * 1024);
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(newTitle(), QStringLiteral("Tiefe %1").arg(length));
}

TEST_F(ScriptingUnits, ManyUnitsNamedInAnotherLetterCaseAreFound)
{
    const int count = 2000;
    QByteArray uses, sum;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        writeUnit(QStringLiteral("teil%1.psc").arg(i),
                  "unit Teil" + n + ";\nfunction Wert" + n + ": Integer; begin Result := 1; end;\nend.\n");
        uses += (i ? ", TEIL" : "TEIL") + n;
        sum += "n := n + Wert" + n + ";\r\n";
    }
    writeScript(folder, "v.qxs", "Viele",
                QString::fromLatin1("uses " + uses + ";\r\nvar n;\r\nbegin\r\nn := 0;\r\n" + sum
                                    + "SetField(fieldTitel, IntToStr(n)); ShowResults;\r\nend.\r\n"));
    openAndRun(QStringLiteral("Viele"));
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(newTitle(), QString::number(count));
}

TEST_F(ScriptingUnits, AUnitOverItsSizeBoundIsReportedByItsFile)
{
    const PascalLimits shipped;
    const QByteArray head = "unit Riesig;\n{";
    writeUnit(QStringLiteral("Riesig.psc"), head + QByteArray(shipped.maxUnitBytes - head.size() - 5, 'x') + "}\nend.");
    writeScript(folder, "r.qxs", "Riesig", "uses Riesig;\r\nbegin SetField(fieldTitel, 'x'); ShowResults; end.\r\n");
    openAndRun(QStringLiteral("Riesig"));
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts[0].startsWith(QStringLiteral("Die Unit '%1' ist zu groß: eine Unit darf höchstens %2 KB haben")
                                            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder + "Riesig.psc")))
                                            .arg(shipped.maxUnitBytes / 1024)))
        << box.texts[0].toStdString();
    EXPECT_FALSE(window->btn3->isEnabled());
    EXPECT_EQ(film.Titel(), "Alien");
}

} // namespace
