#pragma once
#include "exchange/HtmlTemplateFile.h"

#include <QWidget>

#include <functional>

class HtmlColorTable;
class IMessageBox;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QsciScintilla;
class TFileManager;

// The HTML page's template editor: the overview template ("Gesamt") and the
// detail template ("Detail"), each an HTML text with "$$" placeholders and a
// table of nine colours, each its own document with a TFileManager. The tool
// bar's commands act on the template whose page is shown.
class TfrmHtmlTemplate : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmHtmlTemplate(QWidget *parent = nullptr);
    ~TfrmHtmlTemplate() override;

    // --- controls ---
    QWidget *Panel1 = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QComboBox *cbPlatzhalter = nullptr;
    QTabWidget *pgcHTMLExport = nullptr;
    QWidget *tsGesamt = nullptr;
    QWidget *tsDetail = nullptr;
    QsciScintilla *amGesamt = nullptr;
    QsciScintilla *amDetail = nullptr;
    QGroupBox *tbxColorSetupFull = nullptr;
    QGroupBox *tbxColorSetupDetail = nullptr;
    HtmlColorTable *ValueListEditorFull = nullptr;
    HtmlColorTable *ValueListEditorDetail = nullptr;
    QDialog *FindDialog1 = nullptr;
    QLineEdit *FindText = nullptr;
    QCheckBox *FindMatchCase = nullptr;
    QCheckBox *FindWholeWord = nullptr;
    QRadioButton *FindDown = nullptr;

    QAction *ActionFileNew = nullptr;
    QAction *ActionFileOpen = nullptr;
    QAction *ActionFileSave = nullptr;
    QAction *ActionFileSaveAs = nullptr;
    QAction *ActionEditCut = nullptr;
    QAction *ActionEditCopy = nullptr;
    QAction *ActionEditPaste = nullptr;
    QAction *ActionEditUndo = nullptr;
    QAction *ActionEditRedo = nullptr;
    QAction *ActionEditFind = nullptr;
    QAction *ActionColorShowHide = nullptr;

    // --- the two documents ---
    TFileManager *FullTemplateManager = nullptr;
    TFileManager *DetailTemplateManager = nullptr;
    QString FullTemplate;
    QString DetailTemplate;

    // The entries of the placeholder box, in order.
    static QStringList PlaceholderEntries();

    // Sets a manager's handlers and dialogs.
    void InitTemplateManager(TFileManager *manager);
    // The template text of a manager: the detail text for the detail
    // manager, the overview text for any other.
    QString &TemplateOf(TFileManager *manager);
    HtmlColorTable *ColorTableOf(TFileManager *manager) const;

    TFileManager *ActiveTemplateManager() const;
    QString &ActiveTemplate();
    QsciScintilla *ActiveTemplateEditor() const;
    void ShowActiveTemplate();
    void TakeTemplatesFromEditors();

    // The managers' handlers.
    void TemplateNew(TFileManager *manager, const QString &fileName, bool &accept);
    void TemplateOpen(TFileManager *manager, const QString &fileName, bool &accept);
    void TemplateSave(TFileManager *manager, const QString &fileName, bool &accept);
    void TemplateFileNameChange(TFileManager *manager, const QString &fileName, bool &accept);

    // Tool bar commands on the active template.
    void ActionFileNewExecute();
    void ActionFileOpenExecute();
    void ActionFileSaveExecute();
    void ActionFileSaveAsExecute();
    void ActionEditFindExecute();
    void ActionColorShowHideExecute();

    void amGesamtChange();
    void amDetailChange();
    void cbPlatzhalterChange(int index);
    // Searches the active editor from the selection on; a hit is selected.
    // True when found.
    bool FindDialog1Find();
    void ValueListEditorFullEditButtonClick(int row);
    void ValueListEditorDetailEditButtonClick(int row);

    // The gutter colour of both editors.
    void SetGutterColor(const QColor &color);

    // Asks for a colour, preset with the given one; false when cancelled.
    // The colour dialog by default; tests put their own answer here.
    std::function<bool(QColor &color)> ColorPicker;
    // Where errors and the managers' save questions go; nullptr means the
    // program's message box.
    void SetMessageBox(IMessageBox *box);

private:
    void buildToolbar();
    QWidget *buildPage(QsciScintilla *&editor, QGroupBox *&panel, HtmlColorTable *&table, const char *editorName,
                       const char *panelName, const char *tableName);
    void buildFindDialog();
    void editButtonClick(HtmlColorTable *table, int row);
    void rememberTemplateFolder(TFileManager *manager);
    void showError(const QString &text);
    // A yes/no question through the message box; true for "&Ja".
    bool confirm(const QString &question);

    IMessageBox *m_messageBox = nullptr;
};
