/*
 * Runs the three dialog commands. Each holds a THourglass and its dialog in a unique_ptr for the
 * whole function, so the cursor and the dialog are released on return and when an exception
 * unwinds.
 */
#include "window/dialogs/ProgramDialogs.h"

#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "window/dialogs/TOptionsHost.h"
#include "window/dialogs/TfrmOptions.h"
#include "kit/THourglass.h"
#include "kit/TfrmInfo.h"
#include "kit/TfrmProperties.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ProgramDialogs {

bool ActionCatalogPropertiesExecute(QWidget *owner, std::unique_ptr<TMovieList> &movieList,
                                    TFileManager *fileManager)
{
    THourglass hourglass;
    // The flag is read before the dialog runs, so that a cancel can restore exactly this value.
    const bool wasModified = fileManager && fileManager->Modified();
    auto dialog = std::make_unique<TfrmProperties>(owner);
    if (movieList) {
        const TMovieProperties &p = movieList->Properties;
        dialog->edtOwnerName->setText(p.OwnerName);
        dialog->edtOwnerICQ->setText(p.OwnerICQ);
        dialog->edtOwnerWebsite->setText(p.OwnerWebsite);
        dialog->edtOwnerEmail->setText(p.OwnerEmail);
        dialog->memDescription->setPlainText(p.Description);
    }
    // Any result other than mrOk, closing the window included, counts as a cancel.
    const bool ok = dialog->exec() == mrOk;
    if (ok) {
        if (fileManager)
            fileManager->SetModified(true);
        // The new catalogue goes into the caller's unique_ptr, so the caller sees it after the
        // return.
        if (!movieList)
            movieList = std::make_unique<TMovieList>();
        TMovieProperties &p = movieList->Properties;
        p.OwnerName = dialog->edtOwnerName->text();
        p.OwnerICQ = dialog->edtOwnerICQ->text();
        p.OwnerWebsite = dialog->edtOwnerWebsite->text();
        p.OwnerEmail = dialog->edtOwnerEmail->text();
        p.Description = dialog->memDescription->toPlainText();
    } else if (fileManager) {
        fileManager->SetModified(wasModified);
    }
    return ok;
}

int ActionProgramConfigExecute(QWidget *owner, QToolBar *toolbar, const TOptionsHost &host,
                               const std::function<void()> &applyOptions)
{
    THourglass hourglass;
    auto dialog = std::make_unique<TfrmOptions>(owner, host);
    const int result = dialog->Execute(toolbar, 0);
    // An empty applyOptions is skipped; every other result is passed back unchanged.
    if (result == mrOk && applyOptions)
        applyOptions();
    return result;
}

void ActionProgramInfoExecute(QWidget *owner)
{
    THourglass hourglass;
    auto dialog = std::make_unique<TfrmInfo>(owner);
    dialog->exec();
}

} // namespace ProgramDialogs
