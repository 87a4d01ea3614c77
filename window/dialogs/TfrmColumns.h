#pragma once
#include "kit/TBaseDlg.h"

class QLineEdit;
class QListWidget;
class QToolButton;
class TColumnPicker;

// The column editor: which columns of the list grid are shown, in which
// order and under which header. It edits the column model of the settings
// (Settings()->Columns) through two lists of column titles.
//
// Whatever closes the editor, the lists as they stand go into the column
// model. Only OK asks for the grid to be rebuilt: Execute answers true and
// the caller sets the grid's columns up again and refills it.
class TfrmColumns : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmColumns(QWidget *owner = nullptr);

    // The page of the help that "Hilfe" opens.
    static constexpr int HelpContext = 9000;

    // Shows the editor modally; true when it was closed with OK.
    bool Execute();

    // Client sizes with the title panel hidden and shown.
    static constexpr int ClientWidth = 370;
    static constexpr int ClientHeight = 320;
    static constexpr int ClientHeightEditing = 350;

    TColumnPicker *Picker = nullptr;
    // The picker's lists.
    QListWidget *lbAllColumns = nullptr;
    QListWidget *lbSelectedColumns = nullptr;
    QToolButton *sbEdit = nullptr;
    QWidget *pnlEdit = nullptr;
    QLineEdit *edtNewTitle = nullptr;
    QToolButton *sbOK = nullptr;
    QToolButton *sbCancel = nullptr;
    QToolButton *sbRestore = nullptr;

    // The column-model entry whose title is being edited; -1 for none.
    int EditedEntry() const { return m_editedEntry; }

    // Handlers, also callable without a modal run.
    void sbAddClick();
    void sbRemoveClick();
    void sbAddAllClick();
    void sbRemoveAllClick();
    void spUpClick();
    void sbDownClick();
    void sbEditClick();
    void lbAllColumnsClick();
    void lbSelectedColumnsClick();
    void lbAllColumnsDblClick();
    void lbSelectedColumnsDblClick();
    void sbOKClick();
    void sbCancelClick();
    void sbRestoreClick();
    void btn3Click();

    void FormShow() override;
    void RestoreSettings() override;
    void BeforeShowDialog() override;
    void StoreSettings() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void startTitleEdit();
    void endTitleEdit();
    void setClientHeight(int height);

    int m_editedEntry = -1;
};
