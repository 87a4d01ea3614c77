#pragma once
#include "core/TFolder.h"
#include "core/TSettings.h"
#include "window/dialogs/TOptionsHost.h"
#include "window/dialogs/TOptionsPages.h"
#include "kit/TBaseDlg.h"

#include <array>
#include <functional>

class QToolBar;
class QTreeWidgetItem;

// The settings dialog: a category tree on the left, one page per category.
// It reads the settings object when it is created and shown, works on its
// own copies of the folder and drop-down list settings, and writes
// everything back only on OK. A skin chosen in the list is put on the main
// window at once; leaving the dialog without OK (Cancel, Escape or the
// close box) puts the skin of the settings back.
class TfrmOptions : public TBaseDlg, public TOptionsPages
{
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget *owner = nullptr, TOptionsHost host = {});

    // The page of the help that "Hilfe" opens.
    static constexpr int HelpContext = 8000;

    // The entry shown before the skin files in the skin list.
    static QString NoSkin();

    // Lists the toolbar's items, opens the page of the tree node with
    // absolute index pageIndex (-1: the empty page, no node), shows the
    // dialog modally and on OK sets the items' visibility from the check
    // marks. Returns the modal result.
    int Execute(QToolBar *toolbar, int pageIndex);

    // The steps of Execute, for callers that run the dialog themselves.
    void FillToolbarList(QToolBar *toolbar);
    void ApplyToolbarList(QToolBar *toolbar) const;
    void ShowPage(int pageIndex);

    // Writes every value of the pages into the settings object.
    void StoreOptions();
    void EnableFolderPath(bool enabled);
    void FillSkinList(const QString &folder);
    void ApplySkin(const QString &name);

    // Working copies, same order as the settings.
    std::array<TFolder, FolderCount> FolderCopies;
    int FolderIndex = -1;
    std::array<TListSetting, ListCount> ListCopies;
    int ListIndex = -1;

    // Handlers.
    void LvCatChange();
    void cbSkinsChange();
    void LvCustomizeToolbarResize();
    void LvSearchSelectItem();
    void btnSearchAddClick();
    void btnSearchDelClick();
    void btnSearchUpClick();
    void btnSearchDownClick();
    void ESearchNameChange();
    void ESearchAddressChange();
    void cbxAutoLoadClick();
    void edtAutoLoadButtonClick();
    void cbxComboSelectChange();
    void CBComboCatalogValuesClick();
    void cbxSameForAllClick();
    void cbWindowChange();
    void RBFolderDefaultClick();
    void RBFolderRememberClick();
    void RBFolderSpecifiedClick();
    void edtFolderSpecifiedButtonClick();
    void btn3Click();
    void btn2Click();

    void FormShow() override;
    void RestoreSettings() override;
    void BeforeShowDialog() override;
    void StoreSettings() override;
    // Without OK the skin of the settings comes back, however the dialog
    // was left.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindHandlers();
    void selectSearchRow(int row);
    QTreeWidgetItem *selectedSearchRow() const;
    void setAutoCheck(bool on);
    // Every control that shows one setting as it stands, with that setting:
    // one table, walked when the dialog loads the settings and on OK.
    void visitCheckBoxes(TSettings &s, const std::function<void(QCheckBox *, bool &)> &f);
    void visitTextBoxes(TSettings &s, const std::function<void(QComboBox *, QString &)> &f);
    int shownFolderKind() const;

    TOptionsHost m_host;
};
