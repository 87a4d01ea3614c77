/*
 * Wraps QFileDialog for the IFileDialog interface. Execute turns the pipe-separated Filter into Qt
 * name filters and preselects the one-based FilterIndex, the folder and the file. When the user
 * accepts, it writes FileName back with native separators and stores the index of the filter that
 * was in use.
 */
#include "exchange/ExportFileDialog.h"

#include <QDir>
#include <QFileDialog>

TExportFileDialog::TExportFileDialog(Mode mode, QWidget *parent)
    : m_mode(mode)
    , m_parent(parent)
{
}

QStringList TExportFileDialog::NameFilters(const QString &filter)
{
    // Parts alternate between label and patterns. A label without a following pattern part is
    // dropped by the i + 1 bound.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts.at(i);
        // Only the text before the first parenthesis is kept, because Qt shows the patterns in its
        // own parentheses. "HTML Files (*.html, *.htm)" becomes "HTML Files".
        const qsizetype paren = text.indexOf(QLatin1Char('('));
        if (paren >= 0)
            text = text.left(paren).trimmed();
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out;
}

bool TExportFileDialog::Execute()
{
    QFileDialog dlg(m_parent, Title);
    dlg.setAcceptMode(m_mode == SaveMode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(m_mode == SaveMode ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(Filter);
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1. Zero or an index past the end leaves Qt's default filter
    // selected.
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
    // indexOf answers -1 for a filter not in the list, which stores FilterIndex 0.
    FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return true;
}
