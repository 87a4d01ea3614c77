#pragma once
#include "report/IReportPreview.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>

class QPrinter;
class TfrPreparedPages;
class TfrReport;

// Shows prepared pages: one page (or two side by side) at a zoom in percent,
// where 100 percent is the paper's real size on the screen. The zoom modes
// fit the page into the visible area whenever it changes size.
class TfrPreview : public QAbstractScrollArea, public IReportPreview
{
    Q_OBJECT
public:
    enum class TZoomMode { Custom, WholePage, TwoPages, PageWidth };

    explicit TfrPreview(QWidget *parent = nullptr);
    ~TfrPreview() override;

    // Shows pages of a report (the report names the print job); page 1
    // becomes current. TfrReport::ShowPreparedReport reaches it through
    // ShowPreparedPages.
    void SetReport(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages);
    void ShowPreparedPages(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages) override
    {
        SetReport(report, std::move(pages));
    }
    void Clear();

    int AllPages() const;
    // The current page, 1-based; 0 when there are no pages.
    int Page() const { return m_page; }
    // A page outside 1..AllPages() is ignored.
    void SetPage(int page);
    void First() { SetPage(1); }
    void Prev() { SetPage(m_page - 1); }
    void Next() { SetPage(m_page + 1); }
    void Last() { SetPage(AllPages()); }

    // The zoom in percent, also the one a zoom mode arrived at.
    double Zoom() const { return m_zoom; }
    // A fixed zoom (1 to 2000 percent); leaves any zoom mode.
    void SetZoom(double percent);
    TZoomMode ZoomMode() const { return m_mode; }
    void SetZoomMode(TZoomMode mode);
    void OnePage() { SetZoomMode(TZoomMode::WholePage); }
    void TwoPages() { SetZoomMode(TZoomMode::TwoPages); }
    void PageWidth() { SetZoomMode(TZoomMode::PageWidth); }

    // The print dialog, then the chosen pages; false when cancelled or
    // nothing to print.
    bool Print();
    // Prints pages fromPage..toPage (toPage 0 = last) on a ready printer.
    bool PrintTo(QPrinter &printer, int fromPage = 1, int toPage = 0) const;

    // Where page (1-based) lies in viewport coordinates; empty when it is
    // not shown.
    QRect PageRect(int page) const;

signals:
    void PageChanged(int page);
    void ZoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QSizeF pageSizeMm(int page) const;
    QSize pagePixels(int page) const;
    QSize contentSize() const;
    void applyMode();
    void updateScrollBars();

    QPointer<TfrReport> m_report;
    std::shared_ptr<const TfrPreparedPages> m_pages;
    int m_page = 0;
    double m_zoom = 100.0;
    TZoomMode m_mode = TZoomMode::Custom;
};
