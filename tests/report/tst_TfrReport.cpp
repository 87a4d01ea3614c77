/*
 * Checks where a TfrReport sends its output: prepared pages and error messages each go to the
 * report's own target, else to the static default registered on TfrReport, else to the Qt warning
 * log. ShownReport builds a list report over a three-record dataset with its own FakeErrorBox. Its
 * destructor clears both static defaults so one test's registration cannot leak into the next.
 * LogCapture installs a handler that records warnings and puts the previous handler back when it
 * goes out of scope.
 */
#include "ReportFixtures.h"

#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ShownReport {
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;

    ShownReport()
    {
        ReportFixtures::makeListReport(report);
        // Three records, which the fallback preview below receives as a single prepared page.
        dataset.SetRecordCount(3);
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
    }
    ~ShownReport()
    {
        TfrReport::SetDefaultPreview(nullptr);
        TfrReport::SetDefaultErrorBox(nullptr);
    }
};

// Collects the log's warnings while it lives.
struct LogCapture {
    // Static because the handler is a captureless lambda: only that converts to the plain function
    // pointer qInstallMessageHandler takes, so it cannot reach a member of the object.
    static inline QStringList Warnings;
    QtMessageHandler previous;
    LogCapture()
    {
        Warnings.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                Warnings << text;
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

// The engine shows pages in the report's own preview, else in the program's
// registered default; with neither (a program without windows) nothing is
// shown and nothing breaks.
TEST(TfrReport, PreparedPagesGoToTheOwnPreviewElseToTheRegisteredDefault)
{
    ShownReport s;
    FakePreview own, fallback;
    TfrReport::SetDefaultPreview(&fallback);
    ASSERT_TRUE(s.report.ShowReport());
    EXPECT_EQ(fallback.Shown, 1);
    EXPECT_EQ(fallback.Report, &s.report);
    EXPECT_EQ(fallback.AllPages(), 1);

    s.report.SetPreview(&own);
    ASSERT_TRUE(s.report.ShowReport());
    EXPECT_EQ(own.Shown, 1);
    // Still 1: once the report has its own preview, the registered default is passed over.
    EXPECT_EQ(fallback.Shown, 1);
    EXPECT_EQ(own.Pages, s.report.SharedPreparedPages());

    s.report.SetPreview(nullptr);
    TfrReport::SetDefaultPreview(nullptr);
    // Created only now, so warnings from the two earlier shows are not in the list.
    LogCapture log;
    EXPECT_TRUE(s.report.ShowReport());
    EXPECT_EQ(log.Warnings, QStringList{QStringLiteral("A prepared report was shown with no preview registered")});
    // The third show reached neither fake, yet ShowReport still returned true.
    EXPECT_EQ(own.Shown + fallback.Shown, 2);
}

// Errors go to the report's own box, else to the registered default, else
// to the log.
TEST(TfrReport, ErrorsGoToTheOwnBoxElseToTheRegisteredDefaultElseToTheLog)
{
    ShownReport s;
    FakeErrorBox fallback;
    TfrReport::SetDefaultErrorBox(&fallback);
    EXPECT_FALSE(s.report.LoadFromData("kein Bericht", QStringLiteral("x.frf")));
    EXPECT_EQ(s.box.Messages.size(), 1);
    EXPECT_TRUE(fallback.Messages.isEmpty());

    s.report.SetErrorBox(nullptr);
    EXPECT_FALSE(s.report.LoadFromData("kein Bericht", QStringLiteral("x.frf")));
    ASSERT_EQ(fallback.Messages.size(), 1);
    // The default box gets the same text the own box got, so the message does not depend on which
    // box receives it.
    EXPECT_EQ(fallback.Messages[0], s.box.Messages[0]);

    TfrReport::SetDefaultErrorBox(nullptr);
    LogCapture log;
    EXPECT_FALSE(s.report.LoadFromData("kein Bericht", QStringLiteral("x.frf")));
    // The log receives that same text as a single warning.
    EXPECT_EQ(log.Warnings, QStringList{s.box.Messages[0]});
    EXPECT_EQ(fallback.Messages.size(), 1);
}
