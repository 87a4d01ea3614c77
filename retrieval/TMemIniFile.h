#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Sections of key=value pairs held in memory. Section names and keys are
// compared ignoring letter case; sections and keys keep the order in which
// they were first written. Used for small tables read beside the program
// (the codec table) and for caches that never touch a file.
class TMemIniFile
{
public:
    TMemIniFile() = default;

    // Reads an INI file (Windows-1252 text). A missing or unreadable file
    // gives an empty table.
    static TMemIniFile FromFile(const QString &path);
    // Parses INI text: "[Section]" lines and "key=value" lines; blank lines
    // and lines starting with ';' are skipped, keys and values are trimmed.
    void SetText(const QString &text);

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The keys of a section, in their order; empty for a missing section.
    QStringList ReadSection(const QString &section) const;
    void EraseSection(const QString &section);
    void Clear();

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };

    const Section *find(const QString &section) const;
    Section &obtain(const QString &section);
    static int indexOfKey(const Section &s, const QString &key);

    QList<Section> m_sections;
};
