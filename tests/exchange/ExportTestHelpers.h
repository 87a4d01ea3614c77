#pragma once
// Shared pieces of the export tests: a small catalogue, scripted file
// dialogs and a message box that records what it was asked.
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace ExportTest {

// Films 3 "Zorro", 1 "Alien; Teil 1" and 2 "Tom & Jerry", in that order.
inline void fillCatalog(TMovieList &list)
{
    TMovie *a = list.AddNew();
    a->Nummer = 3;
    a->SetTitel(QStringLiteral("Zorro"));
    a->SetLaenge(QStringLiteral("1:30"));
    a->Groesse = 700;
    a->Disks = 1;
    TMovie *b = list.AddNew();
    b->Nummer = 1;
    b->SetTitel(QStringLiteral("Alien; Teil 1"));
    b->SetKommentar(QStringLiteral("Zeile eins\r\nZeile \"zwei\""));
    b->SetLaenge(QStringLiteral("45 min"));
    b->Groesse = 1400;
    b->Disks = 2;
    TMovie *c = list.AddNew();
    c->Nummer = 2;
    c->SetTitel(QStringLiteral("Tom & Jerry <Spezial>"));
    c->SetInhalt(QStringLiteral("Katz und Maus"));
    c->SetLaenge(QStringLiteral("0:30"));
    c->Groesse = -1;
    c->Disks = -1;
}

inline QStringList titles(const TMovieList &list)
{
    QStringList t;
    for (const TMoviePtr &m : list)
        t << m->Titel();
    return t;
}

// What a scripted file dialog was set up with when it ran.
struct DialogRecord {
    int runs = 0;
    QString initialDir, title, filter, defaultExt;
};

// A file dialog that answers with a prepared file name (or cancels when it
// has none) and records what the owner had set.
class ScriptedDialog : public IFileDialog
{
public:
    explicit ScriptedDialog(QString answer, DialogRecord *record = nullptr)
        : m_answer(std::move(answer)), m_record(record)
    {
    }
    void SetAnswer(const QString &answer) { m_answer = answer; }
    bool Execute() override
    {
        if (m_record) {
            ++m_record->runs;
            m_record->initialDir = InitialDir;
            m_record->title = Title;
            m_record->filter = Filter;
            m_record->defaultExt = DefaultExt;
        }
        if (m_answer.isEmpty())
            return false;
        FileName = m_answer;
        return true;
    }

private:
    QString m_answer;
    DialogRecord *m_record;
};

class RecordingBox : public IMessageBox
{
public:
    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override
    {
        texts << text;
        kinds << kind;
        lastButtons = buttons;
        return answer;
    }
    QStringList texts;
    QList<int> kinds;
    QList<QVariant> lastButtons;
    int answer = 1;
};

}
