#pragma once
// Shared set-up of the main-window tests: a private lock folder, scripted
// message box and file dialogs, the start-up windows on a settings file in
// the test's own folder.
#include "TestSupport.h"
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/Startup.h"
#include "window/TInstanceGuard.h"
#include "window/TPlatformDialogs.h"
#include "window/TfrmMain.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// Runs f on the window of type T once it runs modally (the command that
// opens it is started after this call). Windows that take a while to build
// are waited for; a window of another type, or none within about ten
// seconds, is closed so that the test cannot hang, and f does not run.
template<class T>
void whenModal(std::function<void(T *)> f)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, f = std::move(f)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *window = qobject_cast<T *>(modal)) {
            timer->stop();
            timer->deleteLater();
            f(window);
            return;
        }
        if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected window did not open";
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    timer->start(10);
}

struct FakeMessageBox : IMessageBox {
    struct Call {
        QString text;
        int kind;
        QList<QVariant> buttons;
    };
    QList<Call> calls;
    std::deque<int> answers; // empty: answer 1
    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override
    {
        calls.append({text, kind, buttons});
        if (answers.empty())
            return 1;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct FakeFileDialog : IFileDialog {
    std::deque<QString> picks; // empty entry or none left: cancelled
    int runs = 0;
    QString lastFilter, lastDefaultExt, lastInitialDir, lastProposed;
    bool Execute() override
    {
        ++runs;
        lastFilter = Filter;
        lastDefaultExt = DefaultExt;
        lastInitialDir = InitialDir;
        lastProposed = FileName;
        if (picks.empty())
            return false;
        const QString p = picks.front();
        picks.pop_front();
        if (p.isEmpty())
            return false;
        FileName = p;
        return true;
    }
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = TestSupport::makeTempDir(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        TInstanceGuard::SetDefaultFolder(dir);
        SetFrmMessageBox(&box);
        SetPlatformWarningFunc([this](QWidget *, const QString &t) { warnings << t; });
    }
    void TearDown() override
    {
        if (w) {
            w->FileManager->SetModified(false);
            w->close();
            w.reset();
        }
        SetFrmMessageBox(nullptr);
        SetPlatformWarningFunc({});
        TInstanceGuard::SetDefaultFolder(QString());
    }

    // Creates the start-up windows as the program does; show = run FormShow.
    TfrmMain *start(bool show = true)
    {
        InitApplication();
        w.reset(CreateStartupWindows(settingsFile()));
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        // The program's own message box was installed; answer from the script.
        SetFrmMessageBox(&box);
        // The tip window would take the activation from the main window.
        if (!tips)
            Settings()->ShowTipsOnStartup = false;
        auto open = std::make_unique<FakeFileDialog>();
        auto save = std::make_unique<FakeFileDialog>();
        openFilter = w->FileManager->OpenDialog()->Filter;
        saveFilter = w->FileManager->SaveDialog()->Filter;
        openDlg = open.get();
        saveDlg = save.get();
        open->Filter = openFilter;
        save->Filter = saveFilter;
        w->FileManager->SetOpenDialog(std::move(open));
        w->FileManager->SetSaveDialog(std::move(save));
        if (show)
            w->show();
        return w.get();
    }
    // Closes like the user does; answers queued in box decide the question.
    bool closeWindow()
    {
        if (!w)
            return true;
        const bool closed = w->close();
        if (closed)
            w.reset();
        return closed;
    }
    QString settingsFile() const { return dir + QStringLiteral("vividReelstacker.dat"); }

    // A catalogue file with the given films (number, title, borrower, label).
    struct Film {
        int number;
        QString title;
        QString borrower;
        QString label = QString();
    };
    QString writeCatalog(const QString &name, const QList<Film> &films)
    {
        TMovieList list;
        for (const Film &f : films) {
            TMovie *m = list.AddNew();
            m->Nummer = f.number;
            m->SetTitel(f.title);
            m->SetVerliehenAn(f.borrower);
            m->SetMedienLabel(f.label);
        }
        const QString path = dir + name;
        list.SaveToFile(path);
        return path;
    }

    QString dir;
    // Whether the tips open at start-up as the settings say (else they stay shut).
    bool tips = false;
    FakeMessageBox box;
    QStringList warnings;
    std::unique_ptr<TfrmMain> w;
    FakeFileDialog *openDlg = nullptr;
    FakeFileDialog *saveDlg = nullptr;
    QString openFilter, saveFilter;
};
