#pragma once
#include "designer/TfrDesignAlignment.h"
#include "designer/TfrDesignBandRules.h"
#include "designer/TfrDesignSnapshot.h"
#include "report/TfrBand.h"
#include "report/TfrView.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QUndoStack;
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
//
// Undo: every editing step ends in Commit(name), which puts one step into
// UndoStack() holding the states before and after. Steps that run over many
// events (a drag, typing into a property) change the report first and
// commit once at their end; Undo() commits such a pending change before it
// undoes, so nothing escapes the history. Modified() is true exactly when
// the history stands away from the state last saved or loaded.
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

    // --- selection: objects (any number, on any bands), or one band ---
    // The object last added to the selection (the one the property panel
    // shows), nullptr for none.
    TfrView *SelectedObject() const { return m_selection.isEmpty() ? nullptr : m_selection.last(); }
    // In the order they were selected; the first is the reference for aligning.
    const QList<TfrView *> &SelectedObjects() const { return m_selection; }
    bool IsSelected(const TfrView *view) const { return m_selection.contains(view); }
    // The selected band, or the band of SelectedObject(); -1 for none.
    int SelectedBand() const;
    void SelectObject(TfrView *view);
    // Shift+click: adds an object to the selection or takes it out again.
    void ToggleObject(TfrView *view);
    void SelectObjects(const QList<TfrView *> &views);
    // Every object touching a rectangle of the design page (rubber band).
    void SelectInRect(const QRectF &mm, bool add);
    void SelectAll();
    void SelectBand(int index);
    void ClearSelection();

    // --- band rules (TfrDesignBandRules) ---
    static bool IsSingleBand(TfrBandType type) { return TfrDesignBandRules::IsSingle(type); }
    // Why a band of this type cannot be on the current page (the band
    // exceptIndex not counted), empty when it can.
    QString BandRefusal(TfrBandType type, int exceptIndex = -1) const;

    // --- editing ---
    static QString BandCaption(TfrBandType type) { return TfrDesignBandRules::Caption(type); }
    // Adds a band after the last band of the same or an earlier type, so the
    // design shows bands in printing order; selects it. A band the rules
    // refuse is not added: Refused() carries the reason, answer nullptr.
    TfrBand *AddBand(TfrBandType type, double height = 10.0);
    bool DeleteBand(int index, const QString &stepName = QString());
    // Puts the page's bands in the printed order (a template from elsewhere
    // may have them in any order); false when they were in it already.
    bool SortBands();
    void SetBandHeight(int index, double height);
    // Refused like AddBand.
    bool SetBandType(int index, TfrBandType type);
    // A new object on a band, its rectangle given in band millimetres; it
    // gets a free name ("Memo1", "Bild1", "Linie1", "Form1") and becomes
    // selected.
    TfrView *AddObject(TfrViewKind kind, int band, const QRectF &rect);
    // Deletes the selected objects, or else the selected band; the step is
    // named stepName ("Löschen" when empty).
    bool DeleteSelection(const QString &stepName = QString());
    // Moves an object so that its top-left corner lies at a point of the
    // design page; it changes band when that point lies on another band.
    void MoveObjectTo(TfrView *view, const QPointF &topLeftMm);
    // Sets an object's rectangle in band millimetres (sizes kept at least
    // MinObjectSize; a line may be flat in one direction).
    void SetObjectRect(TfrView *view, const QRectF &rect);
    // Remembers where the selected objects are; the next two calls measure
    // from there, so a drag adds no rounding step by step.
    void BeginMove();
    // Each selected object goes by delta from where BeginMove found it,
    // changing band like MoveObjectTo.
    void MoveSelectionBy(const QPointF &deltaMm);
    void ResizeSelectionBy(const QSizeF &deltaMm);
    void Align(TfrDesignAlignment::TAlign how);
    // Last drawn (on top) or first drawn, within each band.
    void BringToFront();
    void SendToBack();
    // Copies of the selected objects a little lower right, selected.
    bool Duplicate();
    // Where pasted objects go: the selection's band, else the first data
    // band, else the first band; -1 on a page without bands.
    int PasteTargetBand() const;
    // Puts "[name]" at the end of the selected memo's text; false without a
    // selected memo.
    bool InsertVariable(const QString &name);
    // A free object name with the given stem.
    QString FreeName(const QString &stem) const;
    // Whether another object than except carries the name.
    bool NameTaken(const QString &name, const TfrView *except = nullptr) const;
    // Keeps an object's name when no other object has it, else gives it a
    // free one on the stem of its name ("Titel2" -> "Titel3") or its kind.
    void GiveFreeName(TfrView *view);

    // --- undo ---
    QUndoStack *UndoStack() const { return m_undo; }
    // Ends an editing step: one step in the history named after it (or after
    // the pending change), when anything changed since the last step.
    // Consecutive steps with the same non-empty merge key become one.
    void Commit(const QString &name = QString(), const QString &mergeKey = QString());
    void Undo();
    void Redo();
    // Puts a state of the history back (for its commands).
    void RestoreState(const std::shared_ptr<const TfrDesignSnapshot> &state, const TfrDesignSelection &selection);
    TfrDesignSelection SelectionState() const;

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
    // false: the present state counts as saved.
    void SetModified(bool modified);
    // Something of the report changed (marks it modified); name is the
    // step's name for the next Commit().
    void NotifyChanged(const QString &name = QString());

    static double Snap(double mm, double grid = 0.5);

signals:
    void Changed();
    void SelectionChanged();
    void PageChanged();
    void FileChanged();
    // An editing step a rule refused, with the reason for the user.
    void Refused(const QString &message);

private:
    void reset();
    void rebase();
    void markModified(bool modified);
    void placeObject(TfrView *view, const QPointF &topLeftMm);
    QRectF limitedRect(const TfrView *view, const QRectF &rect) const;
    void setSelection(const QList<TfrView *> &views, int band);

    TfrReport *m_report;
    QUndoStack *m_undo;
    int m_pageIndex = 0;
    QList<TfrView *> m_selection;
    int m_band = -1;  // selected band when no object is selected
    bool m_modified = false;
    QString m_fileName;
    // The state at the last step of the history, and whether the report
    // moved away from it since.
    std::shared_ptr<const TfrDesignSnapshot> m_base;
    TfrDesignSelection m_baseSelection;
    bool m_dirty = false;
    QString m_pendingName;
    struct MoveStart {
        TfrView *View;
        QPointF TopLeft; // design page
        QSizeF Size;
    };
    QList<MoveStart> m_moveStart;
};
