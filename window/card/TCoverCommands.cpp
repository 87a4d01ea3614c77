/*
 * Runs the film card's cover commands against whatever the TCardContext supplies. Import and link
 * share choosePictureFile, which runs the open dialog and remembers the picture folder; they then
 * change the current film and redraw it through ShowCover. Import keeps the file's bytes in
 * Picture and their extension in PictureFile, while link keeps only the absolute path and clears
 * Picture. Save as writes a stored cover out, delete clears either kind and may remove a linked
 * file, and a click on the card opens TfrmCover with the same cover. Each change marks the
 * catalogue modified through the context.
 */
#include "window/card/TCoverCommands.h"

#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TMovie.h"
#include "core/TSettings.h"
#include "kit/CoverPicture.h"
#include "window/card/TCardContext.h"
#include "window/card/TMovieFrame.h"
#include "kit/TfrmCover.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>

#include <algorithm>

namespace {

// The slot of the settings' Folders table that every dialog here starts in and writes the chosen
// folder back to.
constexpr int PictureFolder = 1;

// Answers of the program's message box: the position of the pressed button.
constexpr int AnswerYes = 1;
constexpr int AnswerNo = 2;

const QString Yes = QStringLiteral("ja");
const QString No = QStringLiteral("nein");

// Shows the hourglass while a picture is loaded; the viewer itself is shown
// with the normal cursor.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    // release lets the cursor be restored before the viewer runs, and m_active turns the
    // destructor's later call into a no-op, so the override is popped only once.
    void release()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

QString pictureFolderPath(const TCardContext &context)
{
    const TSettings *s = context.Options();
    // Without settings the dialog gets an empty initial folder.
    return s ? s->Folders[PictureFolder].GetPath() : QString();
}

void rememberPictureFolder(const TCardContext &context, const QString &fileName)
{
    if (TSettings *s = context.Options())
        s->Folders[PictureFolder].RememberPath(TCardContext::FolderOf(fileName));
}

} // namespace

// The filter is a description and its patterns joined by "|", with the patterns separated by ";".
const QString TCoverCommands::OpenFilter = QStringLiteral(
    "PNG, JPEG, GIF (*.png, *.jpg, *.jpe, *.jpeg, *.gif)|*.png;*.jpg;*.jpe;*.jpeg;*.gif");

TCoverCommands::TCoverCommands(const TCardContext &context)
    : m_context(context)
{
}

QString TCoverCommands::SaveAsFilter(const QString &extension)
{
    // The extension's position in PictureExtensions picks the filter, and positions 2 to 4 share
    // the JPEG one. An extension missing from the table (index below 0) gets the all-files filter.
    switch (IndexOfText(extension, PictureExtensions())) {
    case 0: return QStringLiteral("PNG (*.png)|*.png");
    case 1: return QStringLiteral("GIF (*.gif)|*.gif");
    case 2: case 3: case 4: return QStringLiteral("JPEG (*.jpg, *.jpe, *.jpeg)|*.jpg;*.jpe;*.jpeg");
    default: return QStringLiteral("All files (*.*)|*.*");
    }
}

QString TCoverCommands::ImportMessage(ImportResult result, const QString &fileName)
{
    switch (result) {
    case ImportResult::Unreadable:
        return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName);
    case ImportResult::NotAPicture:
        return QStringLiteral("Die Datei \"%1\" ist kein Bild im Format PNG, JPEG oder GIF.")
            .arg(fileName);
    default:
        return QString();
    }
}

QString TCoverCommands::choosePictureFile()
{
    // With no hook, or a hook returning nullptr, the result is the same as a cancelled dialog.
    std::unique_ptr<IFileDialog> dialog = m_context.NewFileDialog(TCardContext::DialogMode::Open);
    if (!dialog)
        return QString();
    dialog->InitialDir = pictureFolderPath(m_context);
    dialog->FileName.clear();
    dialog->Filter = OpenFilter;
    // An OK with an empty name counts as cancel, and the folder is remembered only after a real
    // choice.
    if (!dialog->Execute() || dialog->FileName.isEmpty())
        return QString();
    rememberPictureFolder(m_context, dialog->FileName);
    return dialog->FileName;
}

void TCoverCommands::ActionCoverImportExecute()
{
    const QString fileName = choosePictureFile();
    if (fileName.isEmpty())
        return;
    // The film may be null: ImportCoverFile then shows "kein Eintrag" itself, and ImportMessage
    // returns empty text for NoMovie, so no second box appears.
    const TMoviePtr movie = m_context.Current();
    const QString message = ImportMessage(ImportCoverFile(fileName, movie.get()), fileName);
    if (!message.isEmpty()) {
        // Refusals go to the program's box when there is one; Message is only the fallback.
        if (IMessageBox *box = m_context.Box())
            box->Execute(message, MessageKind::Error, {MessageCaption::Ok});
        else
            m_context.Message(message);
    }
    // The cover is redrawn even after a refusal; with no film, ShowCover only clears the picture.
    ShowCover(movie.get());
}

void TCoverCommands::ActionCoverLinkExecute()
{
    const QString fileName = choosePictureFile();
    if (fileName.isEmpty())
        return;
    const TMoviePtr movie = m_context.Current();
    LinkCoverFile(fileName, movie.get());
    ShowCover(movie.get());
}

TCoverCommands::ImportResult TCoverCommands::ImportCoverFile(const QString &fileName, TMovie *movie)
{
    if (!movie) {
        m_context.Message(QStringLiteral("kein Eintrag"));
        return ImportResult::NoMovie;
    }
    // The whole file is read before the film changes, so a file that fails
    // half-way leaves the earlier cover in place.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ImportResult::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll can stop part-way on an error, so the error state is checked as well as the open.
    if (file.error() != QFileDevice::NoError)
        return ImportResult::Unreadable;
    // Zero bytes are refused before any extension check, so even an empty "x.png" is not stored.
    if (bytes.isEmpty())
        return ImportResult::NotAPicture;

    const QString suffix = QFileInfo(fileName).suffix();
    // Example: "Cover.JPG" gives ".jpg"; a name without a suffix gives empty text, which is then
    // found by the bytes.
    QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
    if (IndexOfText(extension, PictureExtensions()) < 0) {
        // A typed name may carry any extension; the stored cover must carry
        // one that selects its decoder, so it is told by the picture's bytes.
        const QStringList &ext = PictureExtensions();
        // Only the first 10 bytes are examined. Table entries 0, 2 and 1 are passed as the
        // candidates, so a detected picture is always stored under an extension from the table.
        extension = DetectPictureExt(bytes.left(10), ext.at(0), ext.at(2), ext.at(1));
        if (extension.isEmpty())
            return ImportResult::NotAPicture;
    }
    // The film's fields change only after every check has passed.
    movie->Picture = bytes;
    movie->PictureFile = extension;
    movie->SetCoverVorhanden(Yes);
    m_context.SetModified();
    return ImportResult::Imported;
}

void TCoverCommands::LinkCoverFile(const QString &fileName, TMovie *movie)
{
    if (!movie)
        return;
    // A relative name would be made absolute against the process's current folder at this point.
    movie->PictureFile = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    // The stored bytes are dropped so that only the link remains.
    movie->Picture.clear();
    movie->SetCoverVorhanden(Yes);
    m_context.SetModified();
}

void TCoverCommands::ActionCoverSaveAsExecute()
{
    const TMoviePtr movie = m_context.Current();
    if (!movie || !movie->HasPicture())
        return;
    std::unique_ptr<IFileDialog> dialog = m_context.NewFileDialog(TCardContext::DialogMode::Save);
    if (!dialog)
        return;
    dialog->InitialDir = pictureFolderPath(m_context);
    dialog->Filter = SaveAsFilter(movie->PictureFile);
    const QString title = movie->Titel();
    // The suggested name is the title made safe for a file name, or the film's number when the
    // title is empty: number 42 gives "42".
    dialog->FileName = title.isEmpty() ? QString::number(movie->Nummer) : MakeSafeFileName(title);
    // A stored cover's PictureFile is its extension, so mid(1) drops the dot: ".png" gives "png".
    dialog->DefaultExt = movie->PictureFile.mid(1);
    if (!dialog->Execute() || dialog->FileName.isEmpty())
        return;
    const QString target = dialog->FileName;
    rememberPictureFolder(m_context, target);

    // Written through a temporary file, so a failed write never leaves a
    // cut-off picture in place of an existing file.
    QSaveFile out(target);
    // A short write also counts as a failure. commit is what replaces the target, so on any
    // failure the old file stays, and the Exception carries QSaveFile's error text to the caller.
    if (!out.open(QIODevice::WriteOnly) || out.write(movie->Picture) != movie->Picture.size()
        || !out.commit())
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                            .arg(target, out.errorString()));
}

void TCoverCommands::ActionCoverDeleteExecute()
{
    const TMoviePtr movie = m_context.Current();
    if (!movie)
        return;
    // A stored cover is removed without a question.
    if (movie->HasPicture()) {
        movie->Picture.clear();
        movie->PictureFile.clear();
        movie->SetCoverVorhanden(No);
        m_context.SetModified();
    } else if (!movie->PictureFile.isEmpty()) {
        const QString path = m_context.ResolveCoverPath(movie->PictureFile);
        // With a catalogue file the link is written back in its resolved form before the question,
        // so it stays resolved even when the user cancels.
        if (!m_context.CatalogFileName().isEmpty())
            movie->PictureFile = path;
        IMessageBox *box = m_context.Box();
        // Without a message box the answer is 0, which neither deletes the file nor unlinks it.
        const int answer =
            box ? box->Execute(QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(path),
                               MessageKind::Confirmation, {MessageCaption::Yes, MessageCaption::No, MessageCaption::Cancel})
                : 0;
        // A path of another system would be taken relative to the current
        // folder here: it is never deleted.
        if (answer == AnswerYes && !IsForeignAbsolutePath(path))
            QFile::remove(path);
        // Yes and No both unlink; any other answer keeps the link.
        if (answer == AnswerYes || answer == AnswerNo) {
            movie->PictureFile.clear();
            movie->SetCoverVorhanden(No);
            m_context.SetModified();
        }
    }
    ShowCover(movie.get());
}

void TCoverCommands::ShowCover(TMovie *movie)
{
    TMovieFrame *card = m_context.Card;
    if (!card)
        return;
    QLabel *img = card->imgCover;
    // The picture is cleared and sized 0 x 0 first, so each early return leaves no old cover
    // showing.
    img->clear();
    img->resize(0, 0);
    if (!movie)
        return;

    QImage image;
    if (movie->HasPicture())
        image = CoverPicture::DecodeStored(movie->Picture, movie->PictureFile);
    else if (!movie->PictureFile.isEmpty() && !IsForeignAbsolutePath(movie->PictureFile)) {
        // A linked cover that does not load shows no picture, as a missing one does.
        if (const Checked<QImage> loaded = CoverPicture::LoadFile(m_context.ResolveCoverPath(movie->PictureFile)))
            image = *loaded;
    }
    if (image.isNull())
        return;

    // The rectangle is fitted into Panel5, and negative sizes are clamped to 0.
    const QRect r = CoverPicture::FitIntoPanel(image.size(), card->Panel5->size());
    img->setPixmap(QPixmap::fromImage(image));
    img->setGeometry(r.x(), r.y(), std::max(r.width(), 0), std::max(r.height(), 0));
    img->setVisible(true);
    img->setCursor(Qt::PointingHandCursor);
}

void TCoverCommands::MovieFrameimgCoverClick()
{
    TMovieFrame *card = m_context.Card;
    // A hidden or 0 x 0 picture means no cover is shown, so the click is ignored.
    if (!card || card->imgCover->isHidden() || card->imgCover->size().isEmpty())
        return;
    const TMoviePtr movie = m_context.Current();
    if (!movie || (!movie->HasPicture() && movie->PictureFile.isEmpty()))
        return;

    // The wait cursor covers the loading. Released before exec, the viewer shows the normal
    // cursor, and an early return restores it through the destructor.
    WaitCursor wait;
    TfrmCover viewer(m_context.Owner);
    if (movie->HasPicture()) {
        // A stored cover that does not load ends the click without opening the viewer.
        if (!viewer.LoadFromStream(movie->Titel(), movie->Picture, movie->PictureFile))
            return;
    } else {
        viewer.LoadFromFile(movie->Titel(), m_context.ResolveCoverPath(movie->PictureFile));
    }
    wait.release();
    viewer.exec();
}
