/*
 * Connects the Pascal script engine to the download window: TScriptHost registers the routines,
 * field constants and the memPage object that scripts use, and routes them to the downloader, the
 * page view, the result store and a pick-list dialog. Routines that build or keep texts first
 * check or reserve the size with the interpreter, and the host reports the bytes it holds so that
 * the script's memory budget counts them. Integer arguments outside the int range and unknown
 * field numbers are reported as ERangeError through in.fail. The pick-list dialog is made on its
 * first use.
 */
#include "retrieval/ScriptHostRoutines.h"

#include "core/FieldTables.h"
#include "pascal/PascalHostObject.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptText.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TPageMemo.h"
#include "retrieval/TScriptResults.h"
#include "retrieval/TfrmPicktree.h"
#include "retrieval/UriEncoding.h"
#include "kit/TfrmInput.h"

#include <Qsci/qsciscintilla.h>

#include <climits>

namespace {
using K = TPascalScripter::ArgKind;

// The lengths of the texts URLEncode and StringReplace would build, so that
// the engine's limits are checked before anything is built.
qint64 formEncodedLength(const QString &text)
{
    // Each ASCII letter, digit or blank counts one character and every other UTF-16 unit counts
    // three: "a&b" gives 5.
    qint64 length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool kept = u == ' ' || (u < 128 && QChar::isLetterOrNumber(u));
        length += kept ? 1 : 3;
    }
    return length;
}

qint64 replacedLength(const QString &text, const QString &oldText, const QString &newText)
{
    // With an empty old text the length is taken as unchanged.
    if (oldText.isEmpty())
        return text.size();
    // Occurrences are counted without overlap and ignoring case: "aaa" with "aa" replaced by "x"
    // counts 1 and gives 3 + 1 * (1 - 2) = 2.
    qint64 count = 0;
    for (qsizetype at = text.indexOf(oldText, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(oldText, at + oldText.size(), Qt::CaseInsensitive))
        ++count;
    return qint64(text.size()) + count * (qint64(newText.size()) - qint64(oldText.size()));
}

int intArg(PascalInterpreter &in, const PValue &v)
{
    // Script integers are 64-bit; a value outside int is reported through in.fail before the
    // narrowing cast.
    const qint64 value = v.toInt();
    if (value < INT_MIN || value > INT_MAX)
        in.fail(QStringLiteral("Fehler bei Bereichsprüfung"), QStringLiteral("ERangeError"));
    return int(value);
}
}

TScriptHost::TScriptHost(TScriptResults &results, TDownloader &downloader, TPageMemo &page, QWidget *dialogOwner)
    : m_results(results), m_downloader(downloader), m_page(page), m_owner(dialogOwner)
{
    // The default asks through the program's input box owned by the dialog owner; Input treats an
    // empty InputQuery as not confirmed.
    InputQuery = [this](const QString &caption, const QString &prompt, QString &value) {
        TfrmInput box(m_owner);
        return box.Execute(caption, prompt, value);
    };
}

TScriptHost::~TScriptHost() = default;

TfrmPicktree &TScriptHost::Picktree()
{
    // Made on the first pick-list routine; until then HeldBytes counts nothing for it.
    if (!m_picktree)
        m_picktree = std::make_unique<TfrmPicktree>(m_owner);
    return *m_picktree;
}

const QList<QPair<QString, int>> &TScriptHost::FieldConstants()
{
    // Each pair names a script constant and its field number; RegisterRoutines defines every one
    // of them as an integer constant.
    static const QList<QPair<QString, int>> constants = {
        {QStringLiteral("fieldNummer"), fieldNummer},
        {QStringLiteral("fieldMedienLabel"), fieldMedienLabel},
        {QStringLiteral("fieldTitel"), fieldTitel},
        {QStringLiteral("fieldOriginalTitel"), fieldOriginalTitel},
        {QStringLiteral("fieldLand"), fieldLand},
        {QStringLiteral("fieldJahr"), fieldJahr},
        {QStringLiteral("fieldGroesse"), fieldGroesse},
        {QStringLiteral("fieldCodec"), fieldCodec},
        {QStringLiteral("fieldAufloesung"), fieldAufloesung},
        {QStringLiteral("fieldDisks"), fieldDisks},
        {QStringLiteral("fieldSprache"), fieldSprache},
        {QStringLiteral("fieldLaenge"), fieldLaenge},
        {QStringLiteral("fieldRegie"), fieldRegie},
        {QStringLiteral("fieldDarsteller"), fieldDarsteller},
        {QStringLiteral("fieldStand"), fieldStand},
        {QStringLiteral("fieldInfo"), fieldInfo},
        {QStringLiteral("fieldGenre"), fieldGenre},
        {QStringLiteral("fieldVerliehenAn"), fieldVerliehenAn},
        {QStringLiteral("fieldSchonGesehen"), fieldSchonGesehen},
        {QStringLiteral("fieldBildQualitaet"), fieldBildQualitaet},
        {QStringLiteral("fieldTonQualitaet"), fieldTonQualitaet},
        {QStringLiteral("fieldFSK"), fieldFSK},
        {QStringLiteral("fieldRating"), fieldRating},
        {QStringLiteral("fieldInhalt"), fieldInhalt},
        {QStringLiteral("fieldKommentar"), fieldKommentar},
        {QStringLiteral("fieldStatus"), fieldStatus},
        {QStringLiteral("fieldSerientitel"), fieldSerientitel},
        {QStringLiteral("fieldStaffelnummer"), fieldStaffelnummer},
        {QStringLiteral("fieldEpisodentitel"), fieldEpisodentitel},
        {QStringLiteral("fieldEpisodennummer"), fieldEpisodennummer},
        {QStringLiteral("fieldUntertitel"), fieldUntertitel},
        {QStringLiteral("fieldSprachen"), fieldSprachen},
        {QStringLiteral("fieldBildformate"), fieldBildformate},
        {QStringLiteral("fieldTonformate"), fieldTonformate},
        {QStringLiteral("fieldExtras"), fieldExtras},
        {QStringLiteral("fieldDrehbuch"), fieldDrehbuch},
        {QStringLiteral("fieldKamera"), fieldKamera},
        {QStringLiteral("fieldStudio"), fieldStudio},
        {QStringLiteral("fieldVerleih"), fieldVerleih},
        {QStringLiteral("fieldMusik"), fieldMusik},
        {QStringLiteral("fieldWebsite"), fieldWebsite},
        {QStringLiteral("fieldEAN"), fieldEAN},
        {QStringLiteral("fieldRegionCode"), fieldRegionCode},
        {QStringLiteral("fieldTerminKino"), fieldTerminKino},
        {QStringLiteral("fieldTerminVerkauf"), fieldTerminVerkauf},
        {QStringLiteral("fieldTerminVerleih"), fieldTerminVerleih},
        {QStringLiteral("fieldCase"), fieldCase},
        {QStringLiteral("fieldAlternativTitel"), fieldAlternativTitel},
        {QStringLiteral("fieldMedientyp"), fieldMedientyp},
        {QStringLiteral("fieldPicture"), fieldPicture},
    };
    return constants;
}

QString TScriptHost::ScriptGetPage(const QString &url, const std::function<bool()> &stopRequested)
{
    QString page;
    // The downloader fills page, and that same text is both put into the page view, which
    // FindLine, ShowPattern and MarkText work on, and returned to the script.
    m_downloader.GetPage(url, page, stopRequested);
    m_page.SetPage(page);
    return page;
}

void TScriptHost::DownloadPicture(const QString &url, const std::function<bool()> &stopRequested)
{
    QByteArray picture;
    // A picture is stored, together with its URL, only when the downloader reports it as fetched.
    if (m_downloader.GetPicture(url, picture, stopRequested))
        m_results.StorePicture(picture, url);
}

qint64 TScriptHost::HeldBytes() const
{
    // The pick list counts only once it exists; results and page are always added.
    return (m_picktree ? m_picktree->HeldBytes() : 0) + m_results.HeldBytes() + m_page.HeldBytes();
}

QString TScriptHost::DialogText(const QString &text)
{
    // A caption or prompt longer than MaxDialogText characters is cut to that length with an
    // ellipsis appended.
    if (text.size() <= MaxDialogText)
        return text;
    return text.left(MaxDialogText) + QStringLiteral("…");
}

void TScriptHost::RegisterRoutines(TPascalScripter &engine)
{
    engine.defineObject(QStringLiteral("memPage"), m_page.ScriptObject());
    // Texts handed to the host count as the script's own: a script that
    // fills the pick list or the fields with huge texts ends at the budget
    // like one that keeps them in variables.
    engine.setHostBytes([this] { return HeldBytes(); });

    // The download stops when the interpreter has a halt request.
    engine.defineRoutine(QStringLiteral("GetPage"), {K::String}, true, [this](PascalInterpreter &in, PValue **a, int) {
        return PValue(ScriptGetPage(a[0]->toString(), [&in] { return in.haltRequested(); }));
    });
    engine.defineRoutine(QStringLiteral("PickTreeClear"), {}, false, [this](PascalInterpreter &, PValue **, int) {
        Picktree().Clear();
        return PValue();
    });
    engine.defineRoutine(QStringLiteral("PickTreeAdd"), {K::String, K::String}, false,
                         [this](PascalInterpreter &in, PValue **a, int) {
                             const QString caption = a[0]->toString(), value = a[1]->toString();
                             // Memory is reserved before the item is added, so a script over its
                             // budget fails before the list grows.
                             in.reserveMemory(TfrmPicktree::ItemBytes(caption, value));
                             Picktree().AddItem(caption, value);
                             return PValue();
                         });
    engine.defineRoutine(
        QStringLiteral("PickTreeExec"), {K::Any}, true,
        [this](PascalInterpreter &, PValue **a, int) {
            // Argument 0, named in the list after the lambda, receives the chosen value; the
            // result tells whether one was chosen.
            QString value;
            const bool chosen = Picktree().Execute(value);
            *a[0] = PValue(value);
            return PValue(chosen);
        },
        {0});
    engine.defineRoutine(QStringLiteral("ShowResults"), {}, false, [this](PascalInterpreter &, PValue **, int) {
        // Only sets a flag in the results; nothing is shown here.
        m_results.ShowResultsRequested = true;
        return PValue();
    });
    // Tags are stripped before entities are decoded, so an encoded "&lt;b&gt;" ends as the text
    // "<b>" instead of being removed.
    engine.defineRoutine(
        QStringLiteral("HTMLRemoveTags"), {K::Any}, false,
        [](PascalInterpreter &, PValue **a, int) {
            *a[0] = PValue(DecodeHtmlEntities(StripHtmlTags(a[0]->toString())));
            return PValue();
        },
        {0});
    engine.defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false,
                         [this](PascalInterpreter &in, PValue **a, int) {
                             const int field = intArg(in, *a[0]);
                             // A number outside AllFields fails with the same range error; memory
                             // is reserved only when the field is in AllowedFields.
                             if (!AllFields.contains(field))
                                 in.fail(QStringLiteral("Fehler bei Bereichsprüfung"), QStringLiteral("ERangeError"));
                             const QString value = a[1]->toString();
                             if (m_results.AllowedFields.contains(field))
                                 in.reserveMemory(value.size() * qint64(sizeof(QChar)));
                             m_results.SetResultField(field, value);
                             return PValue();
                         });
    engine.defineRoutine(QStringLiteral("GetField"), {K::Integer}, true, [this](PascalInterpreter &in, PValue **a, int) {
        return PValue(m_results.GetResultField(intArg(in, *a[0])));
    });
    engine.defineRoutine(QStringLiteral("GetPicture"), {K::String}, false, [this](PascalInterpreter &in, PValue **a, int) {
        DownloadPicture(a[0]->toString(), [&in] { return in.haltRequested(); });
        return PValue();
    });
    engine.defineRoutine(QStringLiteral("URLEncode"), {K::String}, true, [](PascalInterpreter &in, PValue **a, int) {
        const QString text = a[0]->toString();
        // The length is checked before FormEncode builds the text, so an oversized result fails
        // without being built.
        in.checkString(formEncodedLength(text));
        return PValue(FormEncode(text));
    });
    engine.defineRoutine(QStringLiteral("StringReplace"), {K::String, K::String, K::String}, true,
                         [](PascalInterpreter &in, PValue **a, int) {
                             const QString text = a[0]->toString(), oldText = a[1]->toString(),
                                           newText = a[2]->toString();
                             // The same check for StringReplace, with the length computed from the
                             // counted occurrences.
                             in.checkString(replacedLength(text, oldText, newText));
                             return PValue(ScriptStringReplace(text, oldText, newText));
                         });
    engine.defineRoutine(
        QStringLiteral("Input"), {K::String, K::String, K::Any}, true,
        [this](PascalInterpreter &, PValue **a, int) {
            QString value = a[2]->toString();
            // Caption and prompt are shortened by DialogText; without an InputQuery the result is
            // false and the variable keeps its text.
            const bool ok = InputQuery && InputQuery(DialogText(a[0]->toString()), DialogText(a[1]->toString()), value);
            *a[2] = PValue(value);
            return PValue(ok);
        },
        {2});
    engine.defineRoutine(QStringLiteral("FindLine"), {K::String, K::String, K::Integer}, true,
                         [this](PascalInterpreter &in, PValue **a, int) {
                             const QString search = a[0]->toString();
                             // The line number found in the given text is used in the page view;
                             // the search text is selected only when it occurs in the page's line
                             // of that number.
                             const int line = FindLineIn(TextLines(a[1]->toString()), search, intArg(in, *a[2]));
                             if (line >= 0) {
                                 const int pos = int(m_page.Lines().value(line).indexOf(search));
                                 const int offset = m_page.LineOffset(line);
                                 if (pos >= 0 && offset >= 0)
                                     m_page.Select(offset + pos, int(search.size()));
                             }
                             return PValue(qint64(line));
                         });
    engine.defineRoutine(QStringLiteral("ShowPattern"), {K::String, K::Integer}, false,
                         [this](PascalInterpreter &in, PValue **a, int) {
                             const QString search = a[0]->toString();
                             const int line = intArg(in, *a[1]);
                             const int offset = m_page.LineOffset(line);
                             // An empty search selects nothing, and a line number the page lacks
                             // gives an empty line from value() and so no match.
                             const int pos = search.isEmpty() ? -1 : int(m_page.Lines().value(line).indexOf(search));
                             if (offset >= 0 && pos >= 0)
                                 m_page.Select(offset + pos, int(search.size()));
                             return PValue();
                         });
    engine.defineRoutine(QStringLiteral("MarkText"), {K::Integer, K::Integer, K::Integer}, false,
                         [this](PascalInterpreter &in, PValue **a, int) {
                             const int offset = m_page.LineOffset(intArg(in, *a[0]));
                             const int from = intArg(in, *a[1]);
                             const int to = intArg(in, *a[2]);
                             // Columns count from 1: from 3 to 7 selects 4 characters starting at
                             // the line's third character.
                             if (offset >= 0)
                                 m_page.Select(offset + from - 1, to - from);
                             return PValue();
                         });
    engine.defineRoutine(QStringLiteral("Test"), {K::Any, K::String}, true, [](PascalInterpreter &in, PValue **a, int) {
        PObject *list = a[0]->objectPtr();
        // The first argument must be a live string list; its IndexOf method is called with the
        // text, and the index it returns is the result, -1 when the call leaves it unset.
        if (!list || list->freed || !PascalClassesLibrary::isStringList(list))
            in.fail(QStringLiteral("Test erwartet eine Stringliste"));
        PValue text = *a[1];
        PValue *args[] = {&text};
        PValue index(qint64(-1));
        list->callMethod(in, PAtoms::IndexOf, args, 1, index);
        return index;
    });

    // Every field name from FieldConstants becomes a script constant holding its number.
    for (const auto &[name, value] : FieldConstants())
        engine.defineConstant(name, PValue(qint64(value)));
}
