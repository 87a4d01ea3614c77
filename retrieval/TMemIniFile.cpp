/*
 * Keeps INI sections in a list, with a hash from case-folded names to their slots; each section
 * likewise keeps its key=value pairs in a list with its own case-folded key hash. SetText rebuilds
 * everything from text. Reads go through find, which hides erased sections, and writes go through
 * obtain, which revives an erased slot or appends a new one. EraseSection empties and marks a slot
 * instead of removing it, so the indices stored in m_index stay valid.
 */
#include "retrieval/TMemIniFile.h"

#include "core/TextFileEncoding.h"

#include <QFile>
#include <QRegularExpression>

TMemIniFile TMemIniFile::FromFile(const QString &path)
{
    TMemIniFile ini;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ini.SetText(TextFileEncoding::Decode(file.readAll()));
    return ini;
}

void TMemIniFile::SetText(const QString &text)
{
    Clear();
    Section *current = nullptr;
    // CR LF is tried first among the alternatives, so it counts as one line break and not two.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A section line needs both brackets after trimming, and the inner name is trimmed too, so
        // "[ Codecs ]" and "[codecs]" reach the same section.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &obtain(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        // Key lines before the first section header are dropped.
        if (!current)
            continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c"; a line without '='
        // becomes a key with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        // The first line of a key wins, as a lookup in a file would find it.
        const QString folded = key.toCaseFolded();
        // For "Name=1" followed by "name=2", the second folds to the same key and is ignored,
        // leaving "Name" with value 1.
        if (!current->index.contains(folded)) {
            current->index.insert(folded, int(current->values.size()));
            current->values.append({key, value});
        }
    }
}

const TMemIniFile::Section *TMemIniFile::find(const QString &section) const
{
    const auto it = m_index.constFind(section.toCaseFolded());
    // An erased section stays in the hash but reads as missing.
    if (it == m_index.constEnd() || m_sections[it.value()].erased)
        return nullptr;
    return &m_sections[it.value()];
}

TMemIniFile::Section &TMemIniFile::obtain(const QString &section)
{
    const QString folded = section.toCaseFolded();
    const auto it = m_index.constFind(folded);
    if (it != m_index.constEnd()) {
        Section &s = m_sections[it.value()];
        // Writing to an erased section revives its slot under the spelling used now; its keys were
        // cleared when it was erased.
        if (s.erased) {
            s.erased = false;
            s.name = section;
        }
        return s;
    }
    // The new slot's index is the list size before appending, which keeps the hash and the list in
    // step.
    m_index.insert(folded, int(m_sections.size()));
    m_sections.append(Section{section, {}, {}, false});
    return m_sections.last();
}

int TMemIniFile::indexOfKey(const Section &s, const QString &key)
{
    return s.index.value(key.toCaseFolded(), -1);
}

void TMemIniFile::appendKey(Section &s, const QString &key, const QString &value)
{
    s.index.insert(key.toCaseFolded(), int(s.values.size()));
    s.values.append({key, value});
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
    // A new key goes to the end; an existing key keeps its position and its first spelling, and
    // only its value changes.
    if (i < 0)
        appendKey(s, key, value);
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
    // Erasing a missing section does nothing. The slot is never removed, so repeated erase and
    // write of one name reuse the same slot.
    const auto it = m_index.constFind(section.toCaseFolded());
    if (it == m_index.constEnd())
        return;
    Section &s = m_sections[it.value()];
    s.values.clear();
    s.index.clear();
    s.erased = true;
}

void TMemIniFile::Clear()
{
    // Clearing both containers together is the only way slots disappear; SetText calls this before
    // parsing.
    m_sections.clear();
    m_index.clear();
}
