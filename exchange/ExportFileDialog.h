#pragma once
#include "core/IFileDialog.h"

class QWidget;

// The export window's open and save dialogs, shown with QFileDialog. Takes
// the filter in the "Text|pattern;pattern|Text|pattern" form.
class TExportFileDialog : public IFileDialog
{
public:
    enum Mode { OpenMode, SaveMode };
    TExportFileDialog(Mode mode, QWidget *parent);

    bool Execute() override;

    // "HTML Files (*.html, *.htm)|*.html;*.htm" -> "HTML Files (*.html *.htm)"
    static QStringList NameFilters(const QString &filter);

private:
    Mode m_mode;
    QWidget *m_parent;
};
