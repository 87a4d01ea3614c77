#pragma once
#include <QObject>
#include <QStringList>

// A list of strings held by a window as one of its parts (the message box's
// captions, the main window's field names).
class TZubStringList : public QObject
{
    Q_OBJECT
public:
    explicit TZubStringList(QObject *owner = nullptr) : QObject(owner) {}

    const QStringList &Strings() const { return m_strings; }
    QStringList &Strings() { return m_strings; }
    // Copies the given lines into the owned list.
    void SetStrings(const QStringList &strings) { m_strings = strings; }

private:
    QStringList m_strings;
};
