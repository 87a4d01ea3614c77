#pragma once
#include "report/TfrBand.h"

#include <QDialog>

class QAction;
class QActionGroup;
class QMenuBar;
class QScrollArea;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TfrDesignDocument;
class TfrPropertyPanel;
class TfrDesignPage;
class TfrReport;

// The report engine's designer window: edits the pages of a report with its
// bands and objects, shows the properties of the selection and the report's
// variables (a double click puts "[name]" into the selected memo), and opens
// and saves templates ("*.frf"). The report is edited in place.
class TfrDesignerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrDesignerForm(TfrReport *report, QWidget *parent = nullptr);
    ~TfrDesignerForm() override;

    // Gives a report without pages its first page and runs the designer
    // window modally; the open and save dialogs start in the report's
    // DesignInitialDir when that folder exists.
    static int DesignReport(TfrReport *report, QWidget *parent = nullptr);

    TfrReport *Report() const { return m_report; }
    TfrDesignDocument *Document() const { return m_doc; }
    TfrDesignPage *PageView() const { return m_page; }
    TfrPropertyPanel *Inspector() const { return m_inspector; }
    QTreeWidget *VariableTree() const { return m_variables; }
    QTabBar *PageTabs() const { return m_tabs; }

    // The folder the open and save dialogs start in: the current file's,
    // else DesignInitialDir when it exists, else none.
    QString InitialDir() const;

    // File commands without their dialogs. Failures are shown in a message
    // box and answered false.
    bool OpenFile(const QString &fileName);
    bool SaveFile(const QString &fileName);
    void FileNew();
    // With their dialogs.
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void PageSetup();

    // Puts "[name]" into the selected memo (at the text cursor of the
    // property panel); false without a selected memo.
    bool InsertVariable(const QString &name);
    // Fills the variable list from the report's variables and the engine's
    // own names.
    void RefreshVariables();

    // Whether the window may close: asks to save a changed report.
    bool CanClose();

    QAction *ActionNew = nullptr;
    QAction *ActionOpen = nullptr;
    QAction *ActionSave = nullptr;
    QAction *ActionSaveAs = nullptr;
    QAction *ActionPageSetup = nullptr;
    QAction *ActionExit = nullptr;
    QAction *ActionDelete = nullptr;
    QAction *ActionAddPage = nullptr;
    QAction *ActionDeletePage = nullptr;
    QAction *ActionToolSelect = nullptr;
    QAction *ActionToolMemo = nullptr;
    QAction *ActionToolPicture = nullptr;
    QAction *ActionToolLine = nullptr;
    QAction *ActionZoomIn = nullptr;
    QAction *ActionZoomOut = nullptr;

    // The engine's own variables offered besides the report's.
    static QStringList SystemVariables();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildWindow();
    void updateTitle();
    void refreshTabs();
    void syncTools();
    void variableActivated(QTreeWidgetItem *item);

    TfrReport *m_report;
    TfrDesignDocument *m_doc = nullptr;
    TfrDesignPage *m_page = nullptr;
    TfrPropertyPanel *m_inspector = nullptr;
    QTreeWidget *m_variables = nullptr;
    QTabBar *m_tabs = nullptr;
    QScrollArea *m_scroll = nullptr;
    QMenuBar *m_menu = nullptr;
    QToolBar *m_tools = nullptr;
    QActionGroup *m_toolGroup = nullptr;
    bool m_closing = false;
};
