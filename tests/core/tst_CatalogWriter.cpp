#include "core/CatalogStream.h"
#include "core/Cp1252.h"
#include "core/Exception.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

// Takes bytes until a given count, then fails like a full disk.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room) : m_room(room) {}
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (written.size() + size > m_room) {
            setErrorString(u"Datenträger voll"_qs);
            return -1;
        }
        written.append(data, size);
        return size;
    }

private:
    qint64 m_room;
};

// A mix of every primitive, several buffers long: texts with characters
// the encoder looks up or replaces, blocks small and large. expected gets
// the bytes the file layout asks for, built here apart from the writer.
void writeMix(CatalogWriter &writer, QByteArray &expected)
{
    std::mt19937 rng(11);
    auto appendInt = [&expected](qint32 v) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        expected.append(b, 4);
    };
    for (int i = 0; i < 3000; ++i) {
        const qint32 v = qint32(rng());
        writer.WriteInt(v);
        appendInt(v);
        QString text;
        const int length = int(rng() % 3000);
        for (int k = 0; k < length; ++k)
            text += QChar(char16_t(k % 97 == 0 ? 0x201C : k % 89 == 0 ? 0x3042 : 0x20 + rng() % 200));
        writer.WriteString(text);
        const QByteArray encoded = Cp1252::encode(text);
        appendInt(qint32(encoded.size()));
        expected += encoded;
        if (i % 50 == 0) {
            // Now and then a block beside the buffer: it must land in order.
            const QByteArray block(i % 100 == 0 ? 300000 : 20000, char('A' + i % 26));
            writer.WriteBytes(block);
            expected += block;
        }
    }
}

}

TEST(CatalogWriter, ManyBuffersArriveInOrder)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QByteArray expected;
    {
        CatalogWriter writer(&out);
        writeMix(writer, expected);
        writer.Flush();
    }
    ASSERT_GT(expected.size(), 8 << 20);
    EXPECT_TRUE(out.data() == expected);
}

TEST(CatalogWriter, FailedWriteThrowsTheDeviceError)
{
    // Full in the first buffer (written on this thread), in a later one
    // (written by the writer's thread), and one byte short of everything.
    QByteArray all;
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CatalogWriter writer(&out);
        writeMix(writer, all);
        writer.Flush();
    }
    for (const qint64 room : {qint64(1000), qint64(5 << 20), qint64(all.size() - 1)}) {
        FillingDevice device(room);
        device.open(QIODevice::WriteOnly);
        QString message;
        try {
            CatalogWriter writer(&device);
            QByteArray ignored;
            writeMix(writer, ignored);
            writer.Flush();
        } catch (const Exception &e) {
            message = e.Message();
        }
        EXPECT_EQ(message, u"Datenträger voll"_qs) << room;
        // What did arrive is the beginning of the output.
        EXPECT_TRUE(all.startsWith(device.written)) << room;
    }
}
