#pragma once
#include <memory>

class TfrPreparedPages;
class TfrReport;

// Where the report engine shows prepared pages. A host's preview shows them
// in place; the program registers a default that opens a window of its own
// for reports shown without one. The engine links no widgets: the preview
// library implements this.
class IReportPreview
{
public:
    virtual ~IReportPreview() = default;
    // Shows pages of a report (the report names the print job); an empty
    // set of pages clears what was shown.
    virtual void ShowPreparedPages(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages) = 0;
};
