#pragma once
#include "kit/TBaseDlg.h"

class QTableWidget;
class TScriptInfo;

// Edits the seven header values of a script: one row per value, the names
// fixed, the values editable in place.
class TfrmScriptProperties : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmScriptProperties(QWidget *owner = nullptr);

    // True when confirmed with OK; only then are info's values replaced.
    bool Execute(TScriptInfo &info);

    // The rows from info's values, and info's values from the rows.
    void LoadFrom(const TScriptInfo &info);
    void StoreTo(TScriptInfo &info) const;
    // The names of the rows, in order.
    static const QStringList &RowNames();

    QTableWidget *lstProperties = nullptr;
};
