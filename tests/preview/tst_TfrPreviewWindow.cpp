/*
 * Checks TfrPreviewWindow as the engine's default preview: a report with no preview of its own
 * shows its pages in a TfrPreviewForm, and Install also sets the default error box, though a
 * report's own box still takes precedence. ShowReport does not return while the form is open, so a
 * zero-delay timer inspects and closes the form from inside that loop.
 */
#include "ReportFixtures.h"

#include "preview/TfrErrorBox.h"
#include "preview/TfrPreview.h"
#include "preview/TfrPreviewForm.h"
#include "preview/TfrPreviewWindow.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TfrPreviewWindow, AReportWithoutAPreviewOpensThePreviewWindow)
{
    TfrPreviewWindow window;
    TfrReport::SetDefaultPreview(&window);
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    ReportFixtures::makeListReport(report);
    dataset.SetRecordCount(120);
    report.SetDataset(&dataset);
    report.SetErrorBox(&box);
    report.Title = QStringLiteral("Liste");

    QStringList seen;
    // If no visible form is found, nothing is recorded and the list comparison below fails.
    QTimer::singleShot(0, [&] {
        TfrPreviewForm *form = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrPreviewForm *>(w); f && f->isVisible())
                form = f;
        if (!form)
            return;
        seen << form->windowTitle() << form->PageText();
        seen << QString::number(form->ActionPrevious->isEnabled());
        form->ActionLast->trigger();
        seen << form->PageText() << QString::number(form->ActionNext->isEnabled());
        form->Preview()->SetZoom(100);
        form->ActionZoomIn->trigger();
        seen << form->ZoomText();
        form->reject();
    });
    EXPECT_TRUE(report.ShowReport());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Vorschau - Liste"), QStringLiteral("Seite 1 von 3"),
                                 QStringLiteral("0"), QStringLiteral("Seite 3 von 3"), QStringLiteral("0"),
                                 QStringLiteral("110 %")}));
    // The default is static; resetting it stops later tests from reaching this window after it is
    // destroyed.
    TfrReport::SetDefaultPreview(nullptr);
}

TEST(TfrPreviewWindow, InstallMakesTheWindowAndTheMessageBoxTheEnginesDefaults)
{
    TfrPreviewWindow::Install();
    TfrReport report;
    EXPECT_EQ(report.ErrorBox(), TfrErrorBox::Default());
    // A report's own error box still comes first.
    FakeErrorBox own;
    report.SetErrorBox(&own);
    EXPECT_EQ(report.ErrorBox(), &own);
    // Install sets static defaults, so both are reset to keep them out of other tests.
    TfrReport::SetDefaultErrorBox(nullptr);
    TfrReport::SetDefaultPreview(nullptr);
}
