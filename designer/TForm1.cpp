/*
 * Sets up the designer program and runs one design session. RunDesigner installs the load
 * callback, lets ProcessArguments load templates, then opens the designer with SetUpDesigner as
 * its set-up step. SetReportVariables runs after each load through the callback, and directly when
 * no template was loaded, so the variables are there in both cases.
 */
#include "designer/TForm1.h"

#include "core/FieldTables.h"
#include "designer/TSampleFilms.h"
#include "designer/TfrDesignerForm.h"
#include "kit/THelpWindow.h"
#include "report/TfrReport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    frReport1 = new TfrReport(this);
    frReport1->setObjectName(QStringLiteral("frReport1"));
}

TForm1::~TForm1()
{
    // The callback captures this; clearing it leaves the report, a child deleted only after this
    // body, holding no pointer into the form being destroyed.
    frReport1->OnReportLoaded = nullptr;
}

void TForm1::InitApplication()
{
    QApplication::setApplicationName(ApplicationTitle());
    // Keeps the translators from being installed twice when InitApplication is called again; the
    // application name is still set on every call.
    static bool translated = false;
    if (!translated) {
        // The help window's search speaks German as well.
        for (const char *name : {"qtbase_de", "qt_help_de"}) {
            auto *qt = new QTranslator(qApp);
            // A translator whose file does not load is deleted at once; installed ones stay as
            // children of qApp.
            if (qt->load(QLatin1String(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(qt);
            else
                delete qt;
        }
        translated = true;
    }
}

bool TForm1::ProcessArguments(const QStringList &arguments)
{
    bool loaded = false;
    for (const QString &arg : arguments) {
        const QFileInfo info(arg);
        if (arg.endsWith(QStringLiteral(".frf"), Qt::CaseInsensitive)) {
            // The folder keeps a trailing separator. With several templates, the last one's folder
            // wins, and a folder argument after it replaces it.
            frReport1->DesignInitialDir = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
            frReport1->LoadFromFile(arg);
            loaded = true;
        } else if (!arg.isEmpty() && info.isDir()) {
            frReport1->DesignInitialDir = arg;
        }
    }
    return loaded;
}

void TForm1::RunDesigner(const QStringList &arguments)
{
    // Set before ProcessArguments so that templates loaded from the arguments get the variables
    // too.
    frReport1->OnReportLoaded = [this](TfrReport *sender) { SetReportVariables(sender); };
    if (!ProcessArguments(arguments))
        SetReportVariables(frReport1);
    TfrDesignerForm::DesignReport(frReport1, nullptr, [this](TfrDesignerForm &form) { SetUpDesigner(form); });
}

void TForm1::SetUpDesigner(TfrDesignerForm &form)
{
    // The preview shows films, not the variables' own names.
    form.SampleRecordCount = TSampleFilms::Count;
    form.SampleValue = TSampleFilms::Value;
    form.SetHelp([this] {
        THelpWindow::ShowHelp(HelpContext,
                              HelpCollection.isEmpty() ? THelpWindow::ProgramCollection() : HelpCollection);
    });
}

void TForm1::SetReportVariables(TfrReport *)
{
    QStringList variables;
    variables << QStringLiteral("Movie-Felder");
    for (const QString &name : FieldNames())
        variables << QLatin1Char(' ') + name;
    frReport1->Variables = variables;
}
