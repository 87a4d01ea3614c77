/*
 * Builds, on first use, lookup tables that tie each Windows-1252 byte to its character, its folded
 * character and a one-byte code, and hands them out through the GridText accessors. The
 * constructor decodes all 256 bytes, folds them, and gives out codes in two passes so that no byte
 * codes two folded characters. The byte and UTF-16 code tables are then read off codeOf. View
 * decodes a byte cell into a caller's buffer.
 */
#include "window/grid/GridText.h"

#include "window/grid/TFilterCondition.h"

#include <array>
#include <memory>

namespace {

struct Tables {
    std::array<char16_t, 256> chars{};
    std::array<char16_t, 256> folded{};
    std::array<qint16, 256> byteCodes{};
    std::array<char16_t, 256> codeChars{};
    // Code of a folded character; -1 when none.
    std::unique_ptr<qint16[]> codeOf = std::make_unique<qint16[]>(0x10000);
    std::unique_ptr<qint16[]> unitCodes = std::make_unique<qint16[]>(0x10000);

    Tables()
    {
        char bytes[256];
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        Cp1252::decodeInto(bytes, 256, chars.data());
        std::array<bool, 256> used{};
        // Every unit starts without a code, so the passes below can test codeOf < 0.
        for (char32_t u = 0; u < 0x10000; ++u)
            codeOf[u] = -1;
        for (int b = 0; b < 256; ++b) {
            folded[size_t(b)] = TFilterCondition::FoldChar(chars[size_t(b)]);
            // Starts as the byte itself; a byte that comes to code a folded character overwrites
            // it.
            codeChars[size_t(b)] = char16_t(b);
        }
        // A folded character Windows-1252 holds is coded by its own byte.
        for (int b = 0; b < 256; ++b) {
            const char16_t c = chars[size_t(b)];
            // The codeOf test keeps the first byte when two bytes decode to the same folded
            // character.
            if (TFilterCondition::FoldChar(c) == c && codeOf[c] < 0) {
                codeOf[c] = qint16(b);
                codeChars[size_t(b)] = c;
                used[size_t(b)] = true;
            }
        }
        // Any other folded character by the byte it comes from, when that
        // byte codes nothing yet; codes stay one-to-one.
        for (int b = 0; b < 256; ++b) {
            const char16_t f = folded[size_t(b)];
            // A fold whose byte already codes another character stays without a code, so ByteCodes
            // gives -1 for that byte.
            if (codeOf[f] < 0 && !used[size_t(b)]) {
                codeOf[f] = qint16(b);
                codeChars[size_t(b)] = f;
                used[size_t(b)] = true;
            }
        }
        for (int b = 0; b < 256; ++b)
            byteCodes[size_t(b)] = codeOf[folded[size_t(b)]];
        // A unit whose fold has no code gets -1.
        for (char32_t u = 0; u < 0x10000; ++u)
            unitCodes[u] = codeOf[TFilterCondition::FoldChar(char16_t(u))];
    }
};

const Tables &tables()
{
    // A function-local static, built once on the first call; C++ makes its initialization safe
    // across threads.
    static const Tables t;
    return t;
}

} // namespace

namespace GridText {

const char16_t *Chars() { return tables().chars.data(); }
const char16_t *FoldedChars() { return tables().folded.data(); }
const qint16 *ByteCodes() { return tables().byteCodes.data(); }
const qint16 *UnitCodes() { return tables().unitCodes.get(); }
const char16_t *CodeChars() { return tables().codeChars.data(); }
int CodeOf(char16_t folded) { return tables().codeOf[folded]; }

QStringView View(const TFieldText &cell, QString &buffer)
{
    // Wide cells are returned as they are and the buffer is left untouched.
    if (!cell.isNarrow())
        return cell.wide();
    if (cell.isEmpty())
        return {};
    // Windows-1252 gives one UTF-16 unit per byte, so the buffer takes the cell's byte count.
    buffer.resize(cell.size());
    Cp1252::decodeInto(cell.narrow().data(), cell.size(), reinterpret_cast<char16_t *>(buffer.data()));
    return buffer;
}

} // namespace GridText
