/*
 * Checks PDF export and printing of a prepared list report by reading the files back with the
 * poppler tools pdfinfo and pdftotext, skipping a test when the tool it needs is missing.
 * PrintHost builds the report with a value callback for the Titel field, so each record prints its
 * own number. The tests cover whole-report export, printing a page range from a preview, refusals
 * when there is nothing to print, and a cancelled print dialog.
 */
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "preview/TfrPreview.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs a poppler tool; empty when it is not installed.
QString poppler(const QString &tool, const QStringList &args)
{
    // Without the tool on the PATH this returns empty text, so any content check on its output
    // fails.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    // Waits at most 30 s, and only standard output is read.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PrintHost {
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;

    explicit PrintHost(int records)
    {
        ReportFixtures::makeListReport(report);
        dataset.SetRecordCount(records);
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
        // Called for each field name; only Titel gets a value, built from the zero-based RecNo, so
        // record 0 prints as 1 and record 119 as 120.
        report.SetValuesByName([this](const QString &name, QVariant &value) {
            if (name == QLatin1String("Titel"))
                value = QStringLiteral("Größe %1").arg(dataset.RecNo() + 1);
        });
        report.Title = QStringLiteral("vividReelstacker - Filme.qxc - Liste");
    }
};

} // namespace

TEST(TfrPrint, PdfHoldsEveryPageWithItsTextAndTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    PrintHost h(120);
    ASSERT_TRUE(h.report.PrepareReport());
    const QString pdf = TestSupport::makeTempDir(QStringLiteral("pdf")) + QStringLiteral("liste.pdf");
    ASSERT_TRUE(h.report.ExportToPdf(pdf));

    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    // The \b keeps a count such as 30 from matching 3.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("vividReelstacker - Filme.qxc - Liste"))) << info.toStdString();
    // A4 is about 595.3 x 841.9 points, so the pattern accepts 595 or 596 by 841 or 842, with an
    // optional fraction.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[56](\\.\\d+)? x 84[12](\\.\\d+)?")))) << info.toStdString();

    for (int page = 1; page <= 3; ++page) {
        const QString text = poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von 3").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Liste")));
    }
    const QString all = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The trailing newline keeps 1 from matching 10 to 19 or 100 to 120.
    EXPECT_TRUE(all.contains(QStringLiteral("Größe 1\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("Größe 120\n")));
}

TEST(TfrPrint, PreviewPrintsAPageRangeOnPaperOfEachPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    PrintHost h(120);
    // With a landscape page, the printed PDF must report the swapped size, about 842 x 595 points.
    h.report.Page(0)->PageOrientation = TfrPage::Orientation::Landscape;
    TfrPreview preview;
    h.report.SetPreview(&preview);
    ASSERT_TRUE(h.report.ShowReport());
    ASSERT_GE(preview.AllPages(), 3);

    const QString pdf = TestSupport::makeTempDir(QStringLiteral("range")) + QStringLiteral("teil.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Prints only pages 2 and 3. pdfinfo must count two pages, and page 1's footer must be missing
    // from the text.
    ASSERT_TRUE(preview.PrintTo(printer, 2, 3));
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 59[56](\\.\\d+)?")))) << info.toStdString();
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Seite 1 von")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von")));
}

TEST(TfrPrint, NothingToPrintAnswersFalse)
{
    PrintHost h(0);
    TfrPreview preview;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(TestSupport::makeTempDir(QStringLiteral("none")) + QStringLiteral("x.pdf"));
    EXPECT_FALSE(h.report.PrintPreparedReport(printer)); // not prepared
    EXPECT_FALSE(preview.PrintTo(printer));
    EXPECT_FALSE(preview.Print()); // no pages: no dialog
    ASSERT_TRUE(h.report.PrepareReport());
    // From 3 down to 2 is a reversed range, and it is refused even after preparing.
    EXPECT_FALSE(h.report.PrintPreparedReport(printer, 3, 2));
}

TEST(TfrPrint, CancellingThePrintDialogPrintsNothing)
{
    PrintHost h(3);
    TfrPreview preview;
    h.report.SetPreview(&preview);
    ASSERT_TRUE(h.report.ShowReport());
    bool sawDialog = false;
    // Print opens the dialog and waits; this timer finds the dialog among the top-level widgets
    // and rejects it, after which Print must return false.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QPrintDialog *>(w); d && d->isVisible()) {
                sawDialog = true;
                d->reject();
            }
    });
    EXPECT_FALSE(preview.Print());
    EXPECT_TRUE(sawDialog);
}
