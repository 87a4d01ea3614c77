/*
 * Shows an open or save QFileDialog set up from the public fields Title, Filter, FilterIndex,
 * DefaultExt, InitialDir and FileName, and writes the choice back into FileName and FilterIndex.
 * QtFilter turns the pipe-separated text/pattern pairs into Qt's ";;" filter list. Execute builds
 * the dialog from that list and returns true only when a file was accepted.
 */
#include "kit/TQtFileDialog.h"

#include "core/TFileManager.h"

#include <QDir>
#include <QFileDialog>

TQtFileDialog::TQtFileDialog(Mode mode, QWidget *parent)
    : m_mode(mode)
    , m_parent(parent)
{
}

QString TQtFileDialog::QtFilter(const QString &vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList out;
    // Walks text/pattern pairs; a trailing text without a pattern is dropped, and
    // "Bilder|*.png;*.jpg" becomes "Bilder (*.png *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // A parenthesised part already in the text is replaced by the real patterns, so the shown
        // list always matches the filter.
        if (!text.contains(QLatin1Char('(')))
            text += QStringLiteral(" (%1)").arg(patterns);
        else
            text = text.left(text.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (%1)").arg(patterns);
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

bool TQtFileDialog::Execute()
{
    QFileDialog dlg(m_parent, Title);
    dlg.setAcceptMode(m_mode == SaveMode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(m_mode == SaveMode ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Open dialogs list a file whatever the case of its extension.
    const QString filter = QtFilter(m_mode == OpenMode ? TFileManager::FilterInBothCases(Filter) : Filter);
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1; a value out of range leaves the dialog's first filter selected.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(FilterIndex - 1));
    dlg.setDefaultSuffix(DefaultExt);
    if (!InitialDir.isEmpty())
        dlg.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dlg.selectFile(FileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
    // A filter not found in the list gives -1 here, so FilterIndex becomes 0.
    FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return true;
}
