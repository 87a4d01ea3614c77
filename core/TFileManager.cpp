#include "core/TFileManager.h"

#include "core/IFileDialog.h"
#include "core/IMessageBox.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace {
// Results of the save question's buttons "&Ja", "&Nein", "&Abbrechen".
constexpr int AnswerYes = 1;
constexpr int AnswerNo = 2;
}

TFileManager::TFileManager(QObject *owner, std::unique_ptr<IFileDialog> openDialog,
                           std::unique_ptr<IFileDialog> saveDialog)
    : QObject(owner)
    , Prompt(QString::fromUtf8("Die Datei wurde verändert. Jetzt speichern?"))
    , m_openDialog(std::move(openDialog))
    , m_saveDialog(std::move(saveDialog))
{
}

TFileManager::~TFileManager() = default;

void TFileManager::SetOpenDialog(std::unique_ptr<IFileDialog> dialog)
{
    m_openDialog = std::move(dialog);
}

void TFileManager::SetSaveDialog(std::unique_ptr<IFileDialog> dialog)
{
    m_saveDialog = std::move(dialog);
}

bool TFileManager::fire(const TFileEvent &event, bool accept)
{
    // The handler sees FileName as it is at this moment.
    if (event)
        event(this, m_fileName, accept);
    return accept;
}

bool TFileManager::CanClose()
{
    if (!m_modified)
        return true;
    IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
    // Without a message box nobody can be asked; keeping the changes is the
    // only answer that cannot lose data.
    if (!box)
        return false;
    const int answer = box->Execute(Prompt, MessageKind::Confirmation,
                                    QList<QVariant>{MessageCaption::Yes, MessageCaption::No, MessageCaption::Cancel});
    if (answer == AnswerYes)
        return Save();
    if (answer == AnswerNo)
        return true;
    return false;
}

bool TFileManager::New()
{
    if (!CanClose())
        return false;
    m_fileName.clear();
    SetModified(false);
    bool accept = fire(OnNew, true);
    accept = fire(OnFileNameChange, accept);
    return accept;
}

QString TFileManager::FilterInBothCases(const QString &filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    // Descriptions and pattern lists alternate; the patterns are the odd parts.
    for (int i = 1; i < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &part : parts.at(i).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = part.trimmed();
            for (const QString &variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!variant.isEmpty() && !patterns.contains(variant))
                    patterns.append(variant);
        }
        parts[i] = patterns.join(QLatin1Char(';'));
    }
    return parts.join(QLatin1Char('|'));
}

bool TFileManager::OpenWithDialog()
{
    if (!m_openDialog)
        return false;
    m_openDialog->Filter = FilterInBothCases(m_openDialog->Filter);
    m_openDialog->FileName.clear();
    if (!m_openDialog->Execute())
        return false;
    const QString chosen = m_openDialog->FileName;
    // A dialog that answers OK without a name would bring Open back here.
    if (chosen.isEmpty())
        return false;
    return Open(chosen);
}

bool TFileManager::Open(const QString &fileName)
{
    if (fileName.isEmpty())
        return OpenWithDialog();
    if (!CanClose())
        return false;
    m_fileName = fileName;
    SetModified(false);
    bool accept = fire(OnOpen, true);
    accept = fire(OnFileNameChange, accept);
    return accept;
}

bool TFileManager::Save()
{
    if (m_fileName.isEmpty())
        return SaveAs();
    const bool accept = fire(OnSave, true);
    // A handler that refused to save leaves the changes unsaved; clearing the
    // flag would let the next New, Open or Close drop them without asking.
    if (accept)
        SetModified(false);
    return accept;
}

bool TFileManager::SaveAs()
{
    if (!m_saveDialog)
        return false;
    m_saveDialog->FileName = QFileInfo(m_fileName).fileName();
    // "meine" becomes "meine.qxc", whatever case the current file's
    // extension has.
    m_saveDialog->DefaultExt = m_saveDialog->DefaultExt.toLower();
    if (!m_saveDialog->Execute())
        return false;
    // An OK without a name has nothing to save to.
    if (m_saveDialog->FileName.isEmpty())
        return false;
    m_fileName = m_saveDialog->FileName;
    bool accept = fire(OnSave, true);
    if (!accept)
        return false;
    accept = fire(OnFileNameChange, accept);
    SetModified(false);
    return accept;
}

bool TFileManager::Close()
{
    if (!CanClose())
        return false;
    m_modified = false;
    m_fileName.clear();
    fire(OnFileNameChange, false);
    return true;
}

void TFileManager::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    if (OnModifiedChange)
        OnModifiedChange(this, value);
}
