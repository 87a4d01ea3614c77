/*
 * Stores one film: integer fields as members reached through intMember, text fields packed into
 * m_bytes with an end offset per slot. kSlot maps a field index to its slot, TextField reads a
 * slot as a view, and setText rewrites one slot and shifts all later ends. Texts stay Windows-1252
 * until a value needs a character that encoding lacks; widen then turns the whole block into
 * UTF-16, and setText narrows it again once every character fits. LoadFromStream gathers a
 * record's raw strings into one block, possibly taken from a shared arena piece, and SaveToStream
 * writes them back in FieldsByPosition order.
 */
#include "core/TMovie.h"

#include "core/CatalogStream.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

// Slot of each field index in the packed text, -1 for integer fields.
constexpr std::array<int, FieldCount> makeSlots()
{
    // Text slots are numbered in field-index order, skipping integer fields: if the integer fields
    // are 0, 5 and 6, field 1 gets slot 0 and field 7 gets slot 4.
    std::array<int, FieldCount> result{};
    int next = 0;
    for (int i = 0; i < FieldCount; ++i)
        result[i] = IsIntegerField(i) ? -1 : next++;
    return result;
}
constexpr std::array<int, FieldCount> kSlot = makeSlots();
// The slots must run 0..TextFieldCount-1 without a gap, so arrays of TextFieldCount ends cover
// every text field.
static_assert(kSlot[FieldCount - 1] == TextFieldCount - 1);

// Gives nullptr for text fields and unknown indices; SetField, GetIntField and both record readers
// use this to tell integer fields apart.
qint32 *intMember(TMovie &m, int index)
{
    switch (index) {
    case fieldNummer: return &m.Nummer;
    case fieldJahr: return &m.Jahr;
    case fieldGroesse: return &m.Groesse;
    case fieldDisks: return &m.Disks;
    case fieldFSK: return &m.FSK;
    case fieldStaffelnummer: return &m.Staffelnummer;
    case fieldEpisodennummer: return &m.Episodennummer;
    case fieldRegionCode: return &m.RegionCode;
    default: return nullptr;
    }
}

}

TMovie::TMovie() = default;
TMovie::~TMovie() = default;

int TMovie::textSlot(int index)
{
    return (index >= 0 && index < FieldCount) ? kSlot[index] : -1;
}

TFieldText TMovie::TextField(int index) const
{
    const int slot = textSlot(index);
    if (slot < 0)
        return {};
    // A slot runs from the previous slot's end to its own, slot 0 from 0; ends count characters,
    // so the same numbers index the UTF-16 view.
    const quint32 start = startOf(slot);
    const quint32 length = endOf(slot) - start;
    if (length == 0)
        return {};
    if (m_isWide)
        return TFieldText(wideText().mid(start, length));
    return TFieldText(QByteArrayView(m_bytes.constData() + start, length));
}

void TMovie::setEnds(const Ends &ends)
{
    // The last end is the total length of all texts; above 0xFFFF the ends no longer fit quint16
    // and move to m_longEnd. A total of 70,000 characters uses m_longEnd, and a later edit down to
    // 500 frees it again.
    if (ends[TextFieldCount - 1] > 0xFFFF) {
        if (!m_longEnd)
            m_longEnd = std::make_unique<Ends>();
        *m_longEnd = ends;
        return;
    }
    m_longEnd.reset();
    for (size_t i = 0; i < ends.size(); ++i)
        m_end[i] = quint16(ends[i]);
}

QStringView TMovie::wideText() const
{
    return QStringView(reinterpret_cast<const char16_t *>(m_bytes.constData()), m_bytes.size() / 2);
}

void TMovie::widen()
{
    // Each Windows-1252 byte becomes one UTF-16 unit, so character counts and all slot ends stay
    // valid; the owned copy also lets the arena piece go.
    QByteArray wide(2 * m_bytes.size(), Qt::Uninitialized);
    Cp1252::decodeInto(m_bytes.constData(), m_bytes.size(), reinterpret_cast<char16_t *>(wide.data()));
    m_bytes = std::move(wide);
    m_bytesOwner.reset();
    m_isWide = true;
}

void TMovie::setText(int slot, QStringView value)
{
    const quint32 start = startOf(slot);
    const quint32 oldLength = endOf(slot) - start;
    Ends ends;
    for (int i = 0; i < TextFieldCount; ++i)
        ends[size_t(i)] = i < slot ? endOf(i) : quint32(qint64(endOf(i)) - qint64(oldLength) + value.size());
    if (!m_isWide) {
        QVarLengthArray<char, 256> bytes(value.size());
        // encodeExact succeeds only when every character has a Windows-1252 byte; an unchanged
        // value then returns without touching m_bytes or the ends.
        if (Cp1252::encodeExact(reinterpret_cast<const char16_t *>(value.utf16()), value.size(), bytes.data())) {
            const QByteArrayView encoded(bytes.data(), bytes.size());
            if (QByteArrayView(m_bytes.constData() + start, oldLength) == encoded)
                return;
            m_bytes.replace(qsizetype(start), qsizetype(oldLength), encoded);
            setEnds(ends);
            return;
        }
        // A character outside Windows-1252: the whole block becomes UTF-16 before the edit goes
        // in.
        widen();
    }
    if (wideText().mid(start, oldLength) == value)
        return;
    // Built anew rather than replaced in place: QByteArray may leave its data
    // at any byte offset after an edit, and UTF-16 must stay on even ones.
    const qsizetype head = 2 * qsizetype(start), cut = 2 * qsizetype(oldLength), put = 2 * value.size();
    // Head, new value, then tail, all in bytes: start 3, old length 2 and a 4-character value give
    // head 6, cut 4 and put 8.
    QByteArray next(m_bytes.size() - cut + put, Qt::Uninitialized);
    std::memcpy(next.data(), m_bytes.constData(), size_t(head));
    std::memcpy(next.data() + head, value.utf16(), size_t(put));
    std::memcpy(next.data() + head + put, m_bytes.constData() + head + cut, size_t(m_bytes.size() - head - cut));
    m_bytes = std::move(next);
    setEnds(ends);
    // The last character Windows-1252 lacks may just have gone.
    const QStringView wide = wideText();
    QByteArray bytes(wide.size(), Qt::Uninitialized);
    // Fails while any character still lacks a byte, so the block then stays UTF-16.
    if (Cp1252::encodeExact(wide.utf16(), wide.size(), bytes.data())) {
        m_bytes = std::move(bytes);
        m_isWide = false;
    }
}

QString TMovie::GetField(int index) const
{
    if (index < 0 || index >= FieldCount)
        return QString();
    if (IsIntegerField(index)) {
        if (IntFieldReadsEmpty(index))
            return QString();
        return QString::number(GetIntField(index));
    }
    return TextField(index).toString();
}

void TMovie::SetField(int index, const QString &value)
{
    // Handled before the lookups below, which know only integer and text fields.
    if (index == PictureFieldIndex) {
        PictureFile = value;
        return;
    }
    if (qint32 *p = intMember(*this, index)) {
        bool ok = false;
        // Text that is not a whole decimal integer, such as "12a" or "", stores 0, so the field
        // then reads "0" rather than empty text.
        const int v = value.toInt(&ok, 10);
        *p = ok ? v : 0;
        return;
    }
    const int slot = textSlot(index);
    if (slot >= 0)
        setText(slot, value);
}

QString TMovie::GetFieldByName(const QString &name) const
{
    return GetField(FieldIndexOfName(name));
}

void TMovie::SetFieldByName(const QString &name, const QString &value)
{
    const int index = FieldIndexOfName(name);
    // An unknown name writes nothing, not even the cover (index 99).
    if (index >= 0)
        SetField(index, value);
}

qint32 TMovie::GetIntField(int index) const
{
    if (const qint32 *p = intMember(const_cast<TMovie &>(*this), index))
        return *p;
    return -1;
}

void TMovie::Assign(const TMovie &source, bool withNumber)
{
    if (&source == this)
        return;
    // Texts lying in the source's arena are copied, so this film never depends on that piece; an
    // owned array is shared by Qt's implicit sharing.
    m_bytes = source.m_bytesOwner ? QByteArray(source.m_bytes.constData(), source.m_bytes.size()) : source.m_bytes;
    m_bytesOwner.reset();
    m_end = source.m_end;
    // Copied rather than moved or shared, since each film owns its m_longEnd.
    m_longEnd = source.m_longEnd ? std::make_unique<Ends>(*source.m_longEnd) : nullptr;
    m_isWide = source.m_isWide;
    if (withNumber)
        Nummer = source.Nummer;
    Jahr = source.Jahr;
    Groesse = source.Groesse;
    Disks = source.Disks;
    FSK = source.FSK;
    Staffelnummer = source.Staffelnummer;
    Episodennummer = source.Episodennummer;
    RegionCode = source.RegionCode;
    PictureFile = source.PictureFile;
    // A source without a stored picture leaves the film's own picture alone.
    if (source.HasPicture())
        Picture = source.Picture;
}

bool TMovie::IsIncluded(int mode) const
{
    switch (mode) {
    case 1: return IsCurrent;
    case 2: return SameMedium;
    case 3: return IsLent;
    default: return true;
    }
}

qint64 TMovie::GetPictureSize(const QString &folder) const
{
    if (PictureFile.isEmpty())
        return 0;
    if (HasPicture())
        return Picture.size();
    // Checked in this order: no cover, stored cover, foreign absolute path, then the linked file's
    // size.
    if (IsForeignAbsolutePath(PictureFile))
        return -1;
    return GetFileSize64(ResolveLinkedPath(PictureFile, folder));
}

bool TMovie::LoadFromStream(CatalogReader &stream)
{
    return LoadFromStream(stream, nullptr);
}

bool TMovie::LoadFromStream(CatalogReader &stream, const std::shared_ptr<MovieArena::Piece> &piece)
{
    struct Raw {
        const char *bytes;
        qint32 length;
    };
    std::array<Raw, TextFieldCount> raw{};
    qsizetype total = 0;
    // Reads in FieldsByPosition order, the file's order; text fields are stored only as pointer
    // and length by slot, and copied once the total is known.
    for (int index : FieldsByPosition) {
        if (qint32 *p = intMember(*this, index)) {
            if (!stream.ReadInt(*p))
                return false;
        } else {
            Raw &r = raw[kSlot[index]];
            if (!stream.ReadRawString(r.bytes, r.length))
                return false;
            total += r.length;
        }
    }
    QString reserved, pictureFile;
    qint32 pictureSize = 0;
    QByteArray picture;
    // After the fields come the reserved string, PictureFile, the picture's byte count and its
    // bytes; any failing read rejects the record.
    if (!stream.ReadString(reserved) || !stream.ReadString(pictureFile) || !stream.ReadInt(pictureSize)
        || !stream.ReadBytes(picture, pictureSize))
        return false;

    // One allocation for all text fields, the file's bytes unchanged: every
    // byte is a character, so there is nothing to decode.
    QByteArray text;
    // The arena is used only with a piece and some text; a null result from Take falls back to the
    // film's own array.
    char *out = piece && total > 0 ? static_cast<char *>(piece->Take(size_t(total))) : nullptr;
    if (out) {
        // fromRawData does not copy, so m_bytesOwner keeps the piece alive for as long as m_bytes
        // points into it.
        text = QByteArray::fromRawData(out, total);
        m_bytesOwner = piece;
    } else {
        text = QByteArray(total, Qt::Uninitialized);
        out = text.data();
        m_bytesOwner.reset();
    }
    Ends ends;
    quint32 pos = 0;
    // Laid out in slot order whatever the read order; each end is the running total, so lengths 3,
    // 0 and 5 give ends 3, 3 and 8.
    for (int slot = 0; slot < TextFieldCount; ++slot) {
        if (raw[slot].length > 0)
            memcpy(out + pos, raw[slot].bytes, size_t(raw[slot].length));
        pos += quint32(raw[slot].length);
        ends[size_t(slot)] = pos;
    }
    setEnds(ends);
    m_bytes = std::move(text);
    m_isWide = false;
    Reserved = std::move(reserved);
    PictureFile = std::move(pictureFile);
    Picture = std::move(picture);
    CheckStoredCover();
    return true;
}

bool TMovie::SkipRecord(CatalogReader &stream)
{
    qint32 number = 0;
    for (int index : FieldsByPosition) {
        // Must consume exactly what LoadFromStream reads: an int for each integer field, a string
        // for each text field, then the same trailer.
        if (!(kSlot[index] < 0 ? stream.ReadInt(number) : stream.SkipString()))
            return false;
    }
    qint32 pictureSize = 0;
    return stream.SkipString() && stream.SkipString() && stream.ReadInt(pictureSize) && stream.SkipBytes(pictureSize);
}

void TMovie::CheckStoredCover()
{
    if (!HasPicture() || IsPictureExtension(PictureFile))
        return;
    // An empty result means the bytes show no known picture type, so the stored cover is dropped.
    PictureFile = PictureTypeOfBytes(Picture);
    if (PictureFile.isEmpty())
        Picture.clear();
}

void TMovie::SaveToStream(CatalogWriter &stream) const
{
    for (int index : FieldsByPosition) {
        if (IsIntegerField(index)) {
            stream.WriteInt(GetIntField(index));
        } else if (const TFieldText v = TextField(index); v.isNarrow()) {
            stream.WriteRawString(v.narrow().data(), v.size());
        } else {
            stream.WriteString(v.wide());
        }
    }
    stream.WriteString(Reserved);
    stream.WriteString(PictureFile);
    // Written as qint32, matching the ReadInt that precedes ReadBytes when loading.
    stream.WriteInt(qint32(Picture.size()));
    stream.WriteBytes(Picture);
}
