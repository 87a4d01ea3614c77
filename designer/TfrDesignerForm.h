#pragma once
#include "designer/TfrDesignAlignment.h"
#include "report/TfrBand.h"

#include <QDialog>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TfrDesignDocument;
class TfrDesignRuler;
class TfrDesignerSettings;
class TfrPropertyPanel;
class TfrDesignPage;
class TfrReport;
class TfrView;

// The designer program's main window: edits the pages of a report with its
// bands and objects, shows the properties of the selection and the report's
// variables (a double click puts "[name]" into the selected memo), and opens
// and saves templates ("*.frf"). The report is edited in place.
//
// Every change can be undone; objects and bands go through the system
// clipboard; a preview prepares the template with a few sample records
// (SampleRecordCount, SampleValue) without any data of the host. The window
// keeps the recently used templates in its own settings file.
class TfrDesignerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrDesignerForm(TfrReport *report, QWidget *parent = nullptr);
    ~TfrDesignerForm() override;

    // Gives a report without pages its first page and runs the designer
    // window modally; the open and save dialogs start in the report's
    // DesignInitialDir when that folder exists. setUp runs on the window
    // before it is shown (sample data of the preview, say).
    static int DesignReport(TfrReport *report, QWidget *parent = nullptr,
                            const std::function<void(TfrDesignerForm &)> &setUp = {});

    TfrReport *Report() const { return m_report; }
    TfrDesignDocument *Document() const { return m_doc; }
    TfrDesignPage *PageView() const { return m_page; }
    TfrPropertyPanel *Inspector() const { return m_inspector; }
    QTreeWidget *VariableTree() const { return m_variables; }
    QTabBar *PageTabs() const { return m_tabs; }
    TfrDesignRuler *HorizontalRuler() const { return m_hruler; }
    TfrDesignRuler *VerticalRuler() const { return m_vruler; }
    TfrDesignerSettings *Settings() const { return m_settings.get(); }
    // Another settings file (tests, a host with its own folder).
    void SetSettingsFile(const QString &fileName);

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

    // Clipboard commands on the system clipboard. Paste shows why nothing
    // could be pasted.
    bool Copy();
    bool Cut();
    bool Paste();
    // Copies of the selected objects, or of the selected band below it.
    bool Duplicate();

    // Puts "[name]" into the selected memo (at the text cursor of the
    // property panel); false without a selected memo.
    bool InsertVariable(const QString &name);
    // Fills the variable list from the report's variables and the engine's
    // own names.
    void RefreshVariables();
    // Opens the text editor with its picker on a memo (modal); false when
    // it was cancelled or the object is no memo.
    bool EditMemoText(TfrView *view);
    // The text editor's result, as one step of the undo history.
    void SetMemoText(TfrView *view, const QStringList &lines);

    // Sample data of the preview: how many records, and the value of a name
    // in a record (an invalid value leaves the name to the engine). The
    // default gives three records in which each variable shows its own
    // name and the record number.
    int SampleRecordCount = 3;
    std::function<QVariant(int record, const QString &name)> SampleValue;
    // Prepares a copy of the template with the sample records into target;
    // answers success (errors are shown by the target's error box).
    bool PreparePreview(TfrReport &target);
    // PreparePreview, then the engine's preview window (modal).
    void Preview();

    // How messages for the user are shown (refused band rules, clipboard);
    // a message box unless replaced.
    std::function<void(const QString &message)> ShowMessage;

    // Whether the window may close: asks to save a changed report.
    bool CanClose();

    // Below the page: a hint about objects that stick out of their band;
    // hidden while there is nothing to say.
    QLabel *HintLine = nullptr;
    // The help command (menu "Hilfe", F1) runs what the host gives here;
    // without it the command is not offered.
    void SetHelp(std::function<void()> showHelp);
    QAction *ActionHelp = nullptr;

    QAction *ActionNew = nullptr;
    QAction *ActionOpen = nullptr;
    QAction *ActionSave = nullptr;
    QAction *ActionSaveAs = nullptr;
    QAction *ActionPageSetup = nullptr;
    QAction *ActionPreview = nullptr;
    QAction *ActionExit = nullptr;
    QAction *ActionUndo = nullptr;
    QAction *ActionRedo = nullptr;
    QAction *ActionCut = nullptr;
    QAction *ActionCopy = nullptr;
    QAction *ActionPaste = nullptr;
    QAction *ActionDuplicate = nullptr;
    QAction *ActionDelete = nullptr;
    QAction *ActionSelectAll = nullptr;
    QAction *ActionEditText = nullptr;
    QAction *ActionToFront = nullptr;
    QAction *ActionToBack = nullptr;
    QAction *ActionAddPage = nullptr;
    QAction *ActionDeletePage = nullptr;
    QAction *ActionToolSelect = nullptr;
    QAction *ActionToolMemo = nullptr;
    QAction *ActionToolPicture = nullptr;
    QAction *ActionToolLine = nullptr;
    QAction *ActionToolShape = nullptr;
    QAction *ActionSortBands = nullptr;
    QAction *ActionZoomIn = nullptr;
    QAction *ActionZoomOut = nullptr;
    // One per TfrDesignAlignment::TAlign, in its order.
    QList<QAction *> AlignActions;
    QAction *AlignAction(TfrDesignAlignment::TAlign how) const { return AlignActions.value(int(how)); }
    QMenu *RecentMenu = nullptr;

    // The engine's own variables offered besides the report's.
    static QStringList SystemVariables();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildAlignActions();
    void buildWindow();
    QWidget *buildPageArea();
    void updateTitle();
    void updateActions();
    void refreshTabs();
    void refreshRecent();
    void syncTools();
    void showContextMenu(const QPoint &globalPos);
    void variableActivated(QTreeWidgetItem *item);

    TfrReport *m_report;
    TfrDesignDocument *m_doc = nullptr;
    TfrDesignPage *m_page = nullptr;
    TfrPropertyPanel *m_inspector = nullptr;
    QTreeWidget *m_variables = nullptr;
    QTabBar *m_tabs = nullptr;
    QScrollArea *m_scroll = nullptr;
    TfrDesignRuler *m_hruler = nullptr;
    TfrDesignRuler *m_vruler = nullptr;
    QMenuBar *m_menu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QToolBar *m_tools = nullptr;
    QToolBar *m_layoutTools = nullptr;
    QActionGroup *m_toolGroup = nullptr;
    std::unique_ptr<TfrDesignerSettings> m_settings;
    bool m_closing = false;
};
