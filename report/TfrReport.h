#pragma once
#include "report/TfrOwnedList.h"
#include "report/TfrPage.h"
#include "report/TfrPreparedPages.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class IReportErrorBox;
class IReportPreview;
class QPrinter;
class TfrUserDataset;
class TfrValue;
class TfrView;

// A report: the template (pages with bands and objects, the variable list)
// and what was prepared from it.
//
// Hooks (plain callables, each may be left empty):
// - OnBindValue(name) and OnGetValue(key, value) are the host's values, the
//   one way a template reads data. Every name a template reads is bound
//   once per preparation: the whole content of a [..] field (blanks around
//   it dropped: "Titel" of "[Titel]", "Verliehen an") and every name inside
//   an expression or group condition. The host answers a key >= 0 for a
//   name of its own, -1 otherwise. For a bound name the engine asks
//   OnGetValue(key, value) at every use; a value left empty means "not
//   mine" for the current record, and the engine's own names follow
//   ([PAGE#], [TOTALPAGES], [DATE], [TIME], [LINE#]), then the content as
//   an expression (report/EXPRESSIONS.md, TfrTextTemplate); unknown names
//   give an empty text. The current record is Dataset()->RecNo(); for
//   totals and group conditions the engine visits other records too,
//   setting RecNo() to each. Texts show a value as TfrMemoView::ShowValue
//   does. A host that answers by name sets both through SetValuesByName.
// - OnEnterRect(memo, view) runs before each object is placed on a prepared
//   page, with the template's memo lines and the object's copy on that page
//   (set a picture object's Picture there). Throwing a TfrError (or any
//   std::exception) fails the preparation.
// - OnReportLoaded(sender) fires at the end of every load from a file or
//   from data, also when the load failed.
class TfrReport : public QObject
{
    Q_OBJECT
public:
    using TBindValueEvent = std::function<int(const QString &name)>;
    using TGetValueEvent = std::function<void(int key, TfrValue &value)>;
    using TGetValueByNameEvent = std::function<void(const QString &name, QVariant &value)>;
    using TEnterRectEvent = std::function<void(const QStringList &memo, TfrView *view)>;
    using TNotifyEvent = std::function<void(TfrReport *sender)>;

    explicit TfrReport(QObject *parent = nullptr);
    ~TfrReport() override;

    // The variables offered to template authors: category lines without a
    // leading blank, each variable line under its category with one blank.
    QStringList Variables;
    // The category lines of Variables, in order.
    QStringList VariableCategories() const;
    // The variable names listed under a category (without the blank).
    QStringList CategoryVariables(const QString &category) const;
    // The print job's name.
    QString Title;
    // The folder a designer's open and save dialogs start in.
    QString DesignInitialDir;

    TBindValueEvent OnBindValue;
    TGetValueEvent OnGetValue;
    TEnterRectEvent OnEnterRect;
    TNotifyEvent OnReportLoaded;

    // Sets OnBindValue and OnGetValue for a host that answers by name (a
    // designer's sample record, a small test): every name is bound, and
    // asked by name at every use; a value left invalid means "not mine".
    // An empty byName clears both hooks.
    void SetValuesByName(TGetValueByNameEvent byName);

    // Template pages; the report owns them.
    int PageCount() const { return m_pages.Count(); }
    TfrPage *Page(int index) const { return m_pages.At(index); }
    TfrPage *AddPage(int index = -1) { return m_pages.Add(std::make_unique<TfrPage>(), index); }
    std::unique_ptr<TfrPage> TakePage(int index) { return m_pages.Take(index); }
    void RemovePage(int index) { TakePage(index); }
    // Removes every page and the variables.
    void Clear();

    // Not owned; nullptr means no records.
    TfrUserDataset *Dataset() const { return m_dataset; }
    void SetDataset(TfrUserDataset *dataset) { m_dataset = dataset; }
    // Where ShowPreparedReport shows the pages; not owned, and it must
    // outlive the report or be set back to nullptr. nullptr (the default)
    // means the program's default preview.
    IReportPreview *Preview() const { return m_preview; }
    void SetPreview(IReportPreview *preview) { m_preview = preview; }
    // nullptr (the default) means the program's default error box. Not owned.
    IReportErrorBox *ErrorBox() const;
    void SetErrorBox(IReportErrorBox *box) { m_errorBox = box; }

    // What a program with windows registers once at its start: its message
    // box for errors and its preview window (modal) for reports shown
    // without a preview of their own. Not owned. Unregistered, errors go to
    // the log and such a report is not shown.
    static void SetDefaultErrorBox(IReportErrorBox *box);
    static void SetDefaultPreview(IReportPreview *preview);

    // Loads a template. A file that cannot be opened throws a TfrError with
    // the reason; a file that is no readable template (or of a newer format
    // version) is reported in the error box and answers false, leaving the
    // report as it was. OnReportLoaded fires in every case.
    bool LoadFromFile(const QString &fileName);
    // The template last loaded from a file (empty before): the designer
    // window saves back to it.
    QString FileName() const { return m_fileName; }
    bool LoadFromData(const QByteArray &data, const QString &sourceName = QString());
    // Throws a TfrError when the file cannot be written.
    void SaveToFile(const QString &fileName) const;
    QByteArray SaveToData() const;

    // Builds the prepared pages. A failure (from a hook or the engine) is
    // shown in the error box and leaves no prepared pages; answers success.
    bool PrepareReport();
    // Hands the prepared pages to the preview (first page shown); without a
    // preview, to the program's default preview (its modal preview window).
    void ShowPreparedReport();
    // PrepareReport, then ShowPreparedReport; a failed preparation leaves
    // the preview empty.
    bool ShowReport();

    const TfrPreparedPages &PreparedPages() const { return *m_prepared; }
    std::shared_ptr<const TfrPreparedPages> SharedPreparedPages() const { return m_prepared; }

    // Prints prepared pages fromPage..toPage (1-based, toPage 0 = last) on a
    // printer that is set up already; the job is named after Title.
    bool PrintPreparedReport(QPrinter &printer, int fromPage = 1, int toPage = 0) const;
    // Writes the prepared pages to a PDF file.
    bool ExportToPdf(const QString &fileName) const;

private:
    bool loadData(const QByteArray &data, const QString &sourceName);
    void notifyLoaded();

    TfrOwnedList<TfrPage> m_pages;
    std::shared_ptr<TfrPreparedPages> m_prepared;
    TfrUserDataset *m_dataset = nullptr;
    IReportPreview *m_preview = nullptr;
    IReportErrorBox *m_errorBox = nullptr;
    QString m_fileName;
};
