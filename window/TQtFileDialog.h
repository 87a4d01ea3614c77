#pragma once
#include "core/IFileDialog.h"

class QWidget;

// A document manager's open or save dialog shown with QFileDialog. Takes the
// filter in the "Text|pattern|Text|pattern" form the managers use.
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
