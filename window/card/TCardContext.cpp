#include "window/card/TCardContext.h"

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

bool TCardContext::IsForeignAbsolutePath(const QString &path)
{
    // "C:\..." (or "C:/..."), "\\server\share\..." and "\folder\..." (the
    // root of the current drive) name files on another system; no folder of
    // this one makes them reachable.
    const bool drive = path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 0x80
                       && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
    return drive || path.startsWith(QLatin1Char('\\'));
}

QString TCardContext::ResolveCoverPath(const QString &path) const
{
    if (path.isEmpty() || IsForeignAbsolutePath(path))
        return path;
    // Relative links in catalogues written on Windows separate folders with
    // backslashes; an absolute path of this system is taken as it stands.
    QString portable = path;
    if (!QDir::isAbsolutePath(portable))
        portable.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString catalog = CatalogFileName();
    const QString full = catalog.isEmpty()
                             ? QFileInfo(portable).absoluteFilePath()
                             : QDir(QFileInfo(catalog).absolutePath()).absoluteFilePath(portable);
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

QString TCardContext::FolderOf(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    QString dir = QFileInfo(fileName).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir);
}
