#pragma once
#include "core/IFileDialog.h"

class QWidget;

// An open or save dialog shown with QFileDialog, for the document managers
// and the windows' own file choices. Takes the filter in the
// "Text|pattern;pattern|Text|pattern" form.
class TQtFileDialog : public IFileDialog
{
public:
    enum Mode { OpenMode, SaveMode };
    TQtFileDialog(Mode mode, QWidget *parent);

    bool Execute() override;

    // "Katalog (*.qxc)|*.qxc|XML (*.xml)|*.xml" -> "Katalog (*.qxc);;XML (*.xml)"
    static QString QtFilter(const QString &vclFilter);

private:
    Mode m_mode;
    QWidget *m_parent;
};
