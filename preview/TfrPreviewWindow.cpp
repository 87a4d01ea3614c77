#include "preview/TfrPreviewWindow.h"

#include "preview/TfrErrorBox.h"
#include "preview/TfrPreviewForm.h"
#include "report/TfrReport.h"

#include <QApplication>

void TfrPreviewWindow::ShowPreparedPages(TfrReport *report, std::shared_ptr<const TfrPreparedPages>)
{
    // The pages handed over are the report's own prepared pages, which the
    // window takes from the report.
    TfrPreviewForm form(report, QApplication::activeWindow());
    form.exec();
}

void TfrPreviewWindow::Install()
{
    static TfrPreviewWindow window;
    TfrReport::SetDefaultPreview(&window);
    TfrReport::SetDefaultErrorBox(TfrErrorBox::Default());
}
