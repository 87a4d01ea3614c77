#pragma once
#include <QObject>
#include <QString>

class QListWidget;
class QWidget;
class TPascalScripter;

// The list of watched expressions beside the script editor. Row i shows the
// engine's watch i; the last row is always empty and stands for a new watch.
class TWatchViewer : public QObject
{
    Q_OBJECT
public:
    TWatchViewer(QObject *parent, TPascalScripter &engine, QListWidget *list);

    QListWidget *List() const { return m_list; }
    QWidget *DialogOwner = nullptr;

    void EnsureEmptyWatch();
    void AddWatch();
    void EditWatch();
    void DeleteWatch();
    void UpdateWatchText(int row);
    void RefreshWatches();

    // Keys without Shift, Ctrl or Alt: Enter edits, Insert adds, Delete
    // deletes; true when the key was used.
    bool lbWatchViewerKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void lbWatchViewerClick();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPascalScripter &m_engine;
    QListWidget *m_list;
};
