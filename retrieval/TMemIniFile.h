#pragma once
#include <QHash>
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
    // Names and keys are found through hashes of their case-folded form, so
    // a file of many keys reads in linear time.
    // An erased section keeps its slot, empty and marked, so that erasing
    // takes no time whatever the number of sections.
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
        QHash<QString, int> index;
        bool erased = false;
    };

    const Section *find(const QString &section) const;
    Section &obtain(const QString &section);
    static int indexOfKey(const Section &s, const QString &key);
    static void appendKey(Section &s, const QString &key, const QString &value);

    QList<Section> m_sections;
    QHash<QString, int> m_index;
};
