#pragma once
#include <QString>

#include <cstring>

// Building short texts without the C library's vector copy. Its variant for
// 16 to 31 bytes leaves the processor in a state that makes the following
// plain SSE code of the interpreter pay several times the copy itself on
// some processors; scripts make such pieces (links, names, numbers) by the
// hundred thousand. Short copies go eight bytes at a time in general
// registers; long ones are worth the library's copy.
namespace PText {

inline void copyChars(QChar *dst, const QChar *src, qsizetype n)
{
    if (n > 32) {
        std::memcpy(dst, src, size_t(n) * sizeof(QChar));
        return;
    }
    auto *d = reinterpret_cast<char *>(dst);
    const auto *s = reinterpret_cast<const char *>(src);
    size_t bytes = size_t(n) * sizeof(QChar);
    for (; bytes >= 8; bytes -= 8, d += 8, s += 8) {
        quint64 w;
        std::memcpy(&w, s, 8);
        std::memcpy(d, &w, 8);
    }
    for (; bytes >= 2; bytes -= 2, d += 2, s += 2) {
        quint16 w;
        std::memcpy(&w, s, 2);
        std::memcpy(d, &w, 2);
    }
}

// a + b as a new text
inline QString concat(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    QString r(a.size() + b.size(), Qt::Uninitialized);
    copyChars(r.data(), a.constData(), a.size());
    copyChars(r.data() + a.size(), b.constData(), b.size());
    return r;
}

// s += a, growing s in place like QString::append
inline void append(QString &s, const QString &a)
{
    if (a.size() > 32 || s.isEmpty()) {
        s.append(a);
        return;
    }
    const qsizetype old = s.size();
    s.resize(old + a.size()); // grows geometrically, as append does
    copyChars(s.data() + old, a.constData(), a.size());
}

} // namespace PText
