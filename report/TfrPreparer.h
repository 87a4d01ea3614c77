#pragma once
#include <QDateTime>
#include <QString>

#include <vector>

class TfrBand;
class TfrMemoView;
class TfrPage;
class TfrPreparedPages;
class TfrReport;
struct TfrPreparedPage;

// Lays the bands of a report's pages out on prepared pages: title once, page
// header and footer on every page, master header, one master data band run
// per record and master footer, summary once; a band that does not fit in
// what is left of a page starts a new one. Memo expressions are resolved as
// the bands are placed. Failures throw (TfrError or what a hook throws).
class TfrPreparer
{
public:
    TfrPreparer(const TfrReport &report, TfrPreparedPages &out);
    void Run();

    // Replaces every [name] in text; exposed for the designer and tests.
    QString Expand(const QString &text);

private:
    void runPage(const TfrPage &page);
    void startPage();
    void endPage();
    void placeBands(int type);
    void placeBand(const TfrBand &band);
    QString value(const QString &name);

    const TfrReport &m_report;
    TfrPreparedPages &m_out;
    const TfrPage *m_page = nullptr;
    TfrPreparedPage *m_current = nullptr;
    double m_y = 0;          // next free position on the current page (mm)
    double m_bodyTop = 0;    // where bands start after the page header
    double m_bodyLimit = 0;  // where the page footer begins
    bool m_inData = false;   // inside the master header..footer run
    int m_line = 0;          // [LINE#]
    QDateTime m_started;
    // Memos whose text holds page numbers to fill in when all pages exist.
    struct PagePatch {
        int page;
        TfrMemoView *memo;
    };
    std::vector<PagePatch> m_patches;
    bool m_pendingPatch = false;
};
