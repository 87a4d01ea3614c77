#pragma once
#include <QString>

#include <algorithm>
#include <cstring>

// Joining the interpreter's texts so that a stop asked for during a very
// large join is served soon, and the text joined onto stays whole.
namespace PText {

inline void copyChars(QChar *dst, const QChar *src, qsizetype n)
{
    std::memcpy(dst, src, size_t(n) * sizeof(QChar));
}

// Copies longer than this go piece by piece, with the caller's `between`
// run after each piece: a stop asked for during one large join is served
// after a piece (about a millisecond), not after the whole copy.
constexpr qsizetype PieceChars = 512 * 1024;

template <typename Between>
void copyInPieces(QChar *dst, const QChar *src, qsizetype n, Between &&between)
{
    while (n > PieceChars) {
        std::memcpy(dst, src, size_t(PieceChars) * sizeof(QChar));
        dst += PieceChars;
        src += PieceChars;
        n -= PieceChars;
        between();
    }
    copyChars(dst, src, n);
}

// a + b as a new text
template <typename Between>
QString concat(const QString &a, const QString &b, Between &&between)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    QString r(a.size() + b.size(), Qt::Uninitialized);
    copyInPieces(r.data(), a.constData(), a.size(), between);
    copyInPieces(r.data() + a.size(), b.constData(), b.size(), between);
    return r;
}

inline QString concat(const QString &a, const QString &b)
{
    return concat(a, b, [] {});
}

// s += a, growing s in place like QString::append
template <typename Between>
void append(QString &s, const QString &a, Between &&between)
{
    const qsizetype old = s.size();
    // A short piece onto a text of its own goes as append puts it: the block
    // grows in place (realloc, which mostly moves no byte), so building a long
    // text piece by piece stays linear. Copying the text into a new block in
    // pieces would cost the whole text at every growth.
    if (old + a.size() <= PieceChars || s.isEmpty() || (a.size() <= PieceChars && s.isDetached())) {
        s.append(a);
        return;
    }
    if (s.isDetached() && s.data_ptr().freeSpaceAtEnd() >= a.size()) {
        // room behind the text: only `a` is copied; a stop in between leaves s as it was
        struct Undo
        {
            QString &s;
            qsizetype old;
            bool done = false;
            ~Undo()
            {
                if (!done)
                    s.resize(old);
            }
        } undo{s, old};
        s.resize(old + a.size());
        copyInPieces(s.data() + old, a.constData(), a.size(), between);
        undo.done = true;
        return;
    }
    // A new block with room to grow, as append would make it, filled piece
    // by piece; `a` may share its text with s, so s stays whole until the end.
    QString r;
    r.reserve(std::max(old + a.size(), old + old / 2));
    r.resize(old + a.size());
    copyInPieces(r.data(), s.constData(), old, between);
    copyInPieces(r.data() + old, a.constData(), a.size(), between);
    s = std::move(r);
}

inline void append(QString &s, const QString &a)
{
    append(s, a, [] {});
}

} // namespace PText
