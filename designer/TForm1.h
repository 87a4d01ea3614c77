#pragma once
#include <QStringList>
#include <QWidget>

class TfrDesignerForm;
class TfrReport;

// The report designer program's one form: never shown, it holds the report
// being designed and runs the program's designer window (TfrDesignerForm)
// on it, with the film fields of the catalogue offered as report variables.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    static QString ApplicationTitle() { return QStringLiteral("Reelstacker Report Designer"); }
    // Title of the program and German texts in the platform's own dialogs.
    static void InitApplication();

    // The whole run: reads the arguments, then shows the designer window
    // modally until it is closed. A template that cannot be opened throws
    // TfrError before the designer is shown.
    void RunDesigner(const QStringList &arguments);
    // The argument step alone: each ".frf" argument (any case) is loaded in
    // turn and its folder becomes the initial folder; an existing folder
    // becomes the initial folder; anything else is ignored. Answers whether
    // a template was loaded.
    bool ProcessArguments(const QStringList &arguments);

    // Replaces the report's variables by the category "Movie-Felder" with
    // the 51 field names; runs after every load.
    void SetReportVariables(TfrReport *sender);

    // What the designer window gets before it is shown: sample films for
    // the preview and the help command, which opens the page on report
    // templates.
    void SetUpDesigner(TfrDesignerForm &form);
    static constexpr int HelpContext = 10000;
    // The help collection the help command opens; the program's own unless
    // set.
    QString HelpCollection;

    TfrReport *frReport1 = nullptr;
};
