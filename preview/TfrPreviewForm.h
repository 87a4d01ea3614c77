#pragma once
#include <QDialog>

class QAction;
class QLabel;
class TfrPreview;
class TfrReport;

// The engine's own preview window, used when a report is shown without a
// preview of the host: a tool bar for paging, zoom and printing above a
// TfrPreview with the report's prepared pages.
class TfrPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrPreviewForm(TfrReport *report, QWidget *parent = nullptr);

    TfrPreview *Preview() const { return m_preview; }
    // "Seite 2 von 5", or empty without pages.
    QString PageText() const;
    // The zoom as shown in the tool bar, e.g. "100 %".
    QString ZoomText() const;

    QAction *ActionFirst = nullptr;
    QAction *ActionPrevious = nullptr;
    QAction *ActionNext = nullptr;
    QAction *ActionLast = nullptr;
    QAction *ActionWholePage = nullptr;
    QAction *ActionTwoPages = nullptr;
    QAction *ActionPageWidth = nullptr;
    QAction *ActionZoomOut = nullptr;
    QAction *ActionZoomIn = nullptr;
    QAction *ActionPrint = nullptr;

private:
    void updateState();

    TfrPreview *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
};
