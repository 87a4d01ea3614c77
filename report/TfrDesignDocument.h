#pragma once
#include "report/TfrBand.h"
#include "report/TfrView.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TfrPage;
class TfrReport;

// The designer's working state over a report: which page is edited, what is
// selected, whether anything changed, and every editing step the designer
// window offers (bands, objects, pages, variables). It holds no widgets, so
// the editing steps can be driven directly.
//
// Design layout of a page, in page millimetres: the bands lie one under the
// other in list order from the top margin, each below a caption strip of
// CaptionHeight naming its type; a band spans the width inside the margins.
class TfrDesignDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr double CaptionHeight = 5.0;
    static constexpr double MinObjectSize = 1.0;
    static constexpr double MinBandHeight = 1.0;

    explicit TfrDesignDocument(TfrReport *report, QObject *parent = nullptr);

    TfrReport *Report() const { return m_report; }

    // --- pages ---
    int PageIndex() const { return m_pageIndex; }
    void SetPageIndex(int index);
    TfrPage *CurrentPage() const;
    // Appends a page (A4 portrait) and makes it current.
    TfrPage *AddPage();
    // Removes the current page; the last page of a report stays.
    bool DeletePage();

    // --- layout ---
    // Where band index lies on the design page, caption strip excluded.
    QRectF BandRect(int index) const;
    QRectF CaptionRect(int index) const;
    // The object's rectangle on the design page; empty when it is not on
    // the current page.
    QRectF ObjectRect(const TfrView *view) const;
    // The page's size, grown downwards when the bands need more room.
    QSizeF DesignSize() const;
    // The band (index) under a point of the design page (its caption strip
    // counts), -1 for none.
    int BandAt(const QPointF &mm) const;
    // The band that holds an object on the current page, -1 for none.
    int BandOf(const TfrView *view) const;

    enum class HitPart { None, Band, BandBottom, Object, ObjectHandle };
    struct Hit {
        HitPart Part = HitPart::None;
        int Band = -1;
        TfrView *Object = nullptr;
    };
    // What a click at a point meets: the selected object's resize handle
    // (bottom-right corner), the topmost object, a band's bottom edge, a
    // band. tolerance is in millimetres.
    Hit HitTest(const QPointF &mm, double tolerance) const;

    // --- selection: one object, or one band, or nothing ---
    TfrView *SelectedObject() const { return m_object; }
    int SelectedBand() const { return m_band; }
    void SelectObject(TfrView *view);
    void SelectBand(int index);
    void ClearSelection();

    // --- editing ---
    static QString BandCaption(TfrBandType type);
    // Adds a band after the last band of the same or an earlier type, so the
    // design shows bands in printing order; selects it.
    TfrBand *AddBand(TfrBandType type, double height = 10.0);
    bool DeleteBand(int index);
    void SetBandHeight(int index, double height);
    // A new object on a band, its rectangle given in band millimetres; it
    // gets a free name ("Memo1", "Bild1", "Linie1") and becomes selected.
    TfrView *AddObject(TfrViewKind kind, int band, const QRectF &rect);
    // Deletes the selected object, or else the selected band.
    bool DeleteSelection();
    // Moves an object so that its top-left corner lies at a point of the
    // design page; it changes band when that point lies on another band.
    void MoveObjectTo(TfrView *view, const QPointF &topLeftMm);
    // Sets an object's rectangle in band millimetres (sizes kept at least
    // MinObjectSize; a line may be flat in one direction).
    void SetObjectRect(TfrView *view, const QRectF &rect);
    // Puts "[name]" at the end of the selected memo's text; false without a
    // selected memo.
    bool InsertVariable(const QString &name);
    // A free object name with the given stem.
    QString FreeName(const QString &stem) const;

    // --- files ---
    QString FileName() const { return m_fileName; }
    // Empties the report to one blank page; the variable list stays.
    void NewReport();
    // Throws TfrError when the file cannot be opened; a file that is no
    // template is reported in the report's error box (answer false).
    bool LoadFromFile(const QString &fileName);
    // Throws TfrError when the file cannot be written.
    void SaveToFile(const QString &fileName);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified);
    // Something of the report changed (marks it modified).
    void NotifyChanged();

    static double Snap(double mm, double grid = 0.5);

signals:
    void Changed();
    void SelectionChanged();
    void PageChanged();
    void FileChanged();

private:
    int insertPosition(TfrBandType type) const;
    void reset();

    TfrReport *m_report;
    int m_pageIndex = 0;
    TfrView *m_object = nullptr;
    int m_band = -1;
    bool m_modified = false;
    QString m_fileName;
};
