#pragma once
#include "core/Cp1252.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A film's text field as the film keeps it, without a copy: Windows-1252
// bytes for the usual film (one byte a character, as the catalogue file has
// them), UTF-16 for a film holding a character Windows-1252 cannot hold.
// Valid until the film changes. Code that only needs the text takes
// toString(); code that runs over every film (search, sort, totals) looks at
// the bytes or characters directly.
class TFieldText
{
public:
    constexpr TFieldText() = default;
    constexpr explicit TFieldText(QByteArrayView cp1252)
        : m_bytes(cp1252.data()), m_size(cp1252.size())
    {
    }
    constexpr explicit TFieldText(QStringView utf16)
        : m_chars(utf16.utf16()), m_size(utf16.size())
    {
    }

    // True for Windows-1252 bytes (also for an empty text), false for UTF-16.
    constexpr bool isNarrow() const { return m_chars == nullptr; }
    constexpr qsizetype size() const { return m_size; }
    constexpr bool isEmpty() const { return m_size == 0; }
    // Only when isNarrow().
    constexpr QByteArrayView narrow() const { return QByteArrayView(m_bytes, m_size); }
    // Only when !isNarrow().
    constexpr QStringView wide() const { return QStringView(m_chars, m_size); }

    // Same characters as other, compared without decoding into a string.
    bool equals(QStringView other) const
    {
        if (other.size() != m_size)
            return false;
        if (!isNarrow())
            return wide() == other;
        for (qsizetype i = 0; i < m_size; ++i) {
            if (Cp1252::decodeByte(static_cast<unsigned char>(m_bytes[i])) != other[i].unicode())
                return false;
        }
        return true;
    }

    QString toString() const
    {
        return isNarrow() ? Cp1252::decode(m_bytes, m_size) : QString(wide().toString());
    }

private:
    const char *m_bytes = nullptr;
    const char16_t *m_chars = nullptr;
    qsizetype m_size = 0;
};
