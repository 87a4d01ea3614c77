/*
 * Holds a report's template pages and variables, loads and saves them through TfrTemplateFile, and
 * prepares them with TfrPreparer into a new set of prepared pages. It hands the prepared pages to
 * a preview, a printer or a PDF file through TfrRenderer. Load and preparation errors go to the
 * report's own error box, else to the registered default, else to a fallback that writes to the
 * log. A preview is chosen the same way, minus the log fallback. Preparation builds into a
 * separate set that replaces the held one only on success; a failure replaces it with an empty
 * set.
 */
#include "report/TfrReport.h"

#include "report/IReportErrorBox.h"
#include "report/IReportPreview.h"
#include "report/TfrError.h"
#include "report/TfrPreparer.h"
#include "report/TfrRenderer.h"
#include "report/TfrTemplateFile.h"
#include "report/TfrValue.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QSaveFile>

namespace {

// Without a registered error box (a program without windows) the message
// still reaches the log.
class TLogErrorBox : public IReportErrorBox
{
public:
    // noquote() writes the message as it is, without the quotes and escapes the debug stream would
    // add around a QString.
    void ShowError(const QString &message) override { qWarning().noquote() << message; }
};

// The file-scope fallback used when neither the report nor the program registered an error box.
TLogErrorBox g_logErrorBox;
// This box and the preview below are set only by the static setters; they are not owned, and
// nullptr means not registered.
IReportErrorBox *g_defaultErrorBox = nullptr;
IReportPreview *g_defaultPreview = nullptr;

} // namespace

void TfrReport::SetDefaultErrorBox(IReportErrorBox *box)
{
    g_defaultErrorBox = box;
}

void TfrReport::SetDefaultPreview(IReportPreview *preview)
{
    g_defaultPreview = preview;
}

TfrReport::TfrReport(QObject *parent)
    : QObject(parent), m_prepared(std::make_shared<TfrPreparedPages>())
{
}

TfrReport::~TfrReport() = default;

// Every non-empty line without a leading blank is a category. For example, {"People", " Name",
// "Money", " Sum"} gives {"People", "Money"}.
QStringList TfrReport::VariableCategories() const
{
    QStringList out;
    for (const QString &line : Variables)
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(' ')))
            out << line;
    return out;
}

// Each category line turns collection on or off, so a category listed twice collects the variables
// under both of its occurrences. For example, "People" in {"People", " Name", "Money", " Sum"}
// gives {"Name"}.
QStringList TfrReport::CategoryVariables(const QString &category) const
{
    QStringList out;
    bool inside = false;
    for (const QString &line : Variables) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char(' ')))
            inside = line == category;
        else if (inside)
            out << line.mid(1);
    }
    return out;
}

// An empty byName clears both hooks so that no lambda keeps calling an empty function.
void TfrReport::SetValuesByName(TGetValueByNameEvent byName)
{
    if (!byName) {
        OnBindValue = nullptr;
        OnGetValue = nullptr;
        return;
    }
    // Keys number the names in the order they were first bound; a name keeps
    // its key over later preparations, so the list stays as long as the set
    // of names the templates use.
    struct Names {
        QStringList list;
        QHash<QString, int> keys;
    };
    // Both lambdas share one name table, so a key that OnBindValue handed out can be looked up by
    // OnGetValue, also in copies of the hooks.
    auto names = std::make_shared<Names>();
    // Binding "Title" and then "Total" gives keys 0 and 1; binding "Title" again returns 0 without
    // growing the list.
    OnBindValue = [names](const QString &name) {
        const auto it = names->keys.constFind(name);
        if (it != names->keys.cend())
            return *it;
        names->list << name;
        // The new name's key is its index in the list, stored in the hash and returned through the
        // iterator insert yields.
        return *names->keys.insert(name, int(names->list.size()) - 1);
    };
    OnGetValue = [names, byName = std::move(byName)](int key, TfrValue &value) {
        QVariant v;
        // The key must be one this OnBindValue returned, since list.at needs a valid index.
        byName(names->list.at(key), v);
        // A value left invalid keeps value as it was, which the engine reads as "not mine" for
        // this record.
        if (v.isValid())
            value = TfrValue::FromVariant(v);
    };
}

void TfrReport::Clear()
{
    // Prepared pages, the dataset and the hooks are left as they are.
    m_pages.Clear();
    Variables.clear();
    m_fileName.clear();
}

IReportErrorBox *TfrReport::ErrorBox() const
{
    // The report's own box comes first, then the program's registered default, then the log.
    if (m_errorBox)
        return m_errorBox;
    return g_defaultErrorBox ? g_defaultErrorBox : &g_logErrorBox;
}

void TfrReport::notifyLoaded()
{
    if (OnReportLoaded)
        OnReportLoaded(this);
}

bool TfrReport::LoadFromFile(const QString &fileName)
{
    // The destructor runs on every way out, including the two throws and a false from loadData, so
    // OnReportLoaded fires even when the file cannot be opened.
    struct Notify {
        TfrReport *r;
        ~Notify() { r->notifyLoaded(); }
    } notify{this};

    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TfrError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                           .arg(fileName, TfrError::FileCause(f, fileName, TfrError::FileStep::Open)));
    // readAll gives no failure result of its own, so the file's error state is checked after it.
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TfrError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                           .arg(fileName, TfrError::FileCause(f, fileName, TfrError::FileStep::Read)));
    const bool ok = loadData(data, fileName);
    if (ok)
        m_fileName = fileName;
    return ok;
}

bool TfrReport::LoadFromData(const QByteArray &data, const QString &sourceName)
{
    const bool ok = loadData(data, sourceName);
    // With no file step that can throw, this notifies directly after the load.
    notifyLoaded();
    return ok;
}

bool TfrReport::loadData(const QByteArray &data, const QString &sourceName)
{
    // The whole template is parsed before anything in the report changes.
    auto content = TfrTemplateFile::Read(data);
    if (!content) {
        const QString name = sourceName.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(sourceName);
        ErrorBox()->ShowError(QStringLiteral("Die Berichtsvorlage%1 kann nicht geladen werden: %2").arg(name, content.Reason()));
        return false;
    }
    // Pages are replaced only after a successful parse; a failed load returns above and leaves the
    // previous template untouched.
    m_pages.Clear();
    for (auto &page : content->Pages)
        m_pages.Add(std::move(page));
    Variables = content->Variables;
    return true;
}

QByteArray TfrReport::SaveToData() const
{
    // Raw pointers are enough for writing; the pages stay owned by m_pages.
    std::vector<const TfrPage *> pages;
    for (const auto &p : m_pages)
        pages.push_back(p.get());
    return TfrTemplateFile::Write(pages, Variables);
}

void TfrReport::SaveToFile(const QString &fileName) const
{
    // Written aside and renamed, so a failed save keeps the old template.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw TfrError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                           .arg(fileName, TfrError::FileCause(f, fileName, TfrError::FileStep::Create)));
    // QSaveFile keeps track of a failed write, so it surfaces as a failed commit and the second
    // throw.
    f.write(SaveToData());
    if (!f.commit())
        throw TfrError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                           .arg(fileName, TfrError::FileCause(f, fileName, TfrError::FileStep::Write)));
}

bool TfrReport::PrepareReport()
{
    auto pages = std::make_shared<TfrPreparedPages>();
    // Running into a local set keeps a run that throws halfway from leaving partial pages in
    // m_prepared.
    try {
        TfrPreparer(*this, *pages).Run();
    } catch (const Exception &e) {
        m_prepared = std::make_shared<TfrPreparedPages>();
        ErrorBox()->ShowError(QStringLiteral("Fehler beim Aufbereiten des Berichts: %1").arg(e.Message()));
        return false;
    } catch (const std::exception &e) {
        m_prepared = std::make_shared<TfrPreparedPages>();
        ErrorBox()->ShowError(QStringLiteral("Fehler beim Aufbereiten des Berichts: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    // Only a finished run replaces the prepared pages.
    m_prepared = std::move(pages);
    return true;
}

void TfrReport::ShowPreparedReport()
{
    // The report's own preview takes precedence over the registered default.
    IReportPreview *preview = m_preview ? m_preview : g_defaultPreview;
    if (!preview) {
        qWarning("A prepared report was shown with no preview registered");
        return;
    }
    preview->ShowPreparedPages(this, m_prepared);
}

bool TfrReport::ShowReport()
{
    const bool ok = PrepareReport();
    // The preview is shown even after a failure, and then gets the empty set that the failed
    // preparation left.
    ShowPreparedReport();
    return ok;
}

bool TfrReport::PrintPreparedReport(QPrinter &printer, int fromPage, int toPage) const
{
    // An empty Title leaves the printer's document name as the caller set it.
    if (!Title.isEmpty())
        printer.setDocName(Title);
    return TfrRenderer::Print(*m_prepared, printer, fromPage, toPage);
}

bool TfrReport::ExportToPdf(const QString &fileName) const
{
    // The high-resolution printer gives a large device rectangle, which RenderPage scales the page
    // into.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(Title);
    printer.setCreator(Title);
    // The default range of 1 to 0 prints every prepared page.
    return PrintPreparedReport(printer);
}
