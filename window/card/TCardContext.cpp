/*
 * Each accessor reads one hook or pointer of the context and falls back when it is empty. The
 * fallbacks are the program's settings and message box, a QMessageBox over Owner, or a neutral
 * result such as nullptr, an empty string or doing nothing. Cover paths are resolved against the
 * catalogue file's folder, and FolderOf gives folders in the form the folder settings store.
 */
#include "window/card/TCardContext.h"

#include "core/FileHelpers.h"
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The standard boxes show line breaks as the program writes them ("\r\n",
// also a lone "\r").
QString displayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The pairs are replaced first, so any "\r" left here had no "\n" after it, and "\r\n" never
    // becomes two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TMovieList *TCardContext::List() const
{
    return MovieList ? MovieList() : nullptr;
}

TMoviePtr TCardContext::Current() const
{
    return CurrentMovie ? CurrentMovie() : TMoviePtr();
}

void TCardContext::SetCurrent(TMoviePtr movie) const
{
    if (SetCurrentMovie)
        SetCurrentMovie(std::move(movie));
}

TSettings *TCardContext::Options() const
{
    return Settings ? Settings : ::Settings();
}

IMessageBox *TCardContext::Box() const
{
    return MessageBox ? MessageBox : frmMessageBox();
}

QString TCardContext::CatalogFileName() const
{
    return FileManager ? FileManager->FileName() : QString();
}

void TCardContext::SetModified() const
{
    if (FileManager)
        FileManager->SetModified(true);
}

void TCardContext::Message(const QString &text) const
{
    if (ShowMessage) {
        ShowMessage(text);
        return;
    }
    QMessageBox::information(Owner, QApplication::applicationName(), displayText(text));
}

bool TCardContext::AskYesNo(const QString &text) const
{
    if (ConfirmYesNo)
        return ConfirmYesNo(text);
    return QMessageBox::question(Owner, QApplication::applicationName(), displayText(text),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

std::unique_ptr<IFileDialog> TCardContext::NewFileDialog(DialogMode mode) const
{
    return CreateFileDialog ? CreateFileDialog(mode) : nullptr;
}

QString TCardContext::ResolveCoverPath(const QString &path) const
{
    const QString catalog = CatalogFileName();
    // Without a catalogue name an empty base folder is passed, rather than the folder of an empty
    // QFileInfo.
    return ResolveLinkedPath(path, catalog.isEmpty() ? QString() : QFileInfo(catalog).absolutePath());
}

QString TCardContext::FolderOf(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    QString dir = QFileInfo(fileName).absolutePath();
    // The check avoids a doubled separator when absolutePath already ends in one, as a root folder
    // does; "/data/films/list.dat" gives "/data/films/" in native form.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir);
}
