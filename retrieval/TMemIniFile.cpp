#include "retrieval/TMemIniFile.h"

#include "core/Cp1252.h"

#include <QFile>
#include <QRegularExpression>

TMemIniFile TMemIniFile::FromFile(const QString &path)
{
    TMemIniFile ini;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ini.SetText(Cp1252::decode(file.readAll()));
    return ini;
}

void TMemIniFile::SetText(const QString &text)
{
    Clear();
    Section *current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &obtain(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        // The first line of a key wins, as a lookup in a file would find it.
        if (indexOfKey(*current, key) < 0)
            current->values.append({key, value});
    }
}

const TMemIniFile::Section *TMemIniFile::find(const QString &section) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

TMemIniFile::Section &TMemIniFile::obtain(const QString &section)
{
    for (Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return s;
    m_sections.append(Section{section, {}});
    return m_sections.last();
}

int TMemIniFile::indexOfKey(const Section &s, const QString &key)
{
    for (int i = 0; i < s.values.size(); ++i)
        if (s.values[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TMemIniFile::ReadString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const Section *s = find(section);
    if (!s)
        return defaultValue;
    const int i = indexOfKey(*s, key);
    return i < 0 ? defaultValue : s->values[i].second;
}

void TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section &s = obtain(section);
    const int i = indexOfKey(s, key);
    if (i < 0)
        s.values.append({key, value});
    else
        s.values[i].second = value;
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return find(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    const Section *s = find(section);
    return s && indexOfKey(*s, key) >= 0;
}

QStringList TMemIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = find(section))
        for (const auto &kv : s->values)
            keys.append(kv.first);
    return keys;
}

void TMemIniFile::EraseSection(const QString &section)
{
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            return;
        }
}

void TMemIniFile::Clear()
{
    m_sections.clear();
}
