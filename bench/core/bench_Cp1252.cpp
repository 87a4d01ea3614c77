// The Windows-1252 codec of the film texts against the library's ways of
// doing the same, on every text field of 100,000 films of realistic texts
// (those of bench_Catalogue), field by field into one reused buffer, in the
// same run: decoding against QStringDecoder and iconv, encoding against
// QStringEncoder and iconv. The codec is hand-written, so it stays only
// while the libraries are 1.5 times slower or more.
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "core/Cp1252.h"
#include "core/TMovieList.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFilms = 100000;

using BenchClock::Median;
using BenchClock::Worst;
using BenchClock::Take;
double now()
{
    return BenchClock::Now();
}

void setThroughput(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(qint64(state.iterations()) * bytes);
}

// Every text field of every film, as the films keep them, and the same
// texts decoded.
struct CodecTexts {
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> pieces; // offset, length in bytes
    std::vector<QString> decoded;
    CodecTexts()
    {
        // The films of the catalogue benchmark, with the same texts.
        TMovieList list;
        BenchCatalogue::Fill(list, kFilms);
        for (const TMoviePtr &m : list) {
            for (int i = 0; i < FieldCount; ++i) {
                const TFieldText t = m->TextField(i);
                if (t.isEmpty() || !t.isNarrow())
                    continue;
                pieces.emplace_back(bytes.size(), t.size());
                bytes.append(t.narrow().data(), t.size());
            }
        }
        decoded.reserve(pieces.size());
        for (const auto &[at, n] : pieces)
            decoded.push_back(Cp1252::decode(bytes.constData() + at, n));
    }
};

CodecTexts &codecTexts()
{
    static CodecTexts t;
    return t;
}

enum class Codec { Own, Qt, Iconv };
const char *codecName(int c)
{
    return c == int(Codec::Own) ? "own" : c == int(Codec::Qt) ? "QStringConverter" : "iconv";
}

// Field by field, as the program decodes them (sorting, export, the grid),
// into one reused buffer: only the codec's own work is timed, not the
// memory of a new string per field.
void BM_Decode(benchmark::State &state)
{
    CodecTexts &texts = codecTexts();
    const auto codec = Codec(state.range(0));
    QStringDecoder qt("windows-1252");
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    if (!qt.isValid() || cd == iconv_t(-1)) {
        state.SkipWithError("no Windows-1252 decoder");
        return;
    }
    std::vector<char16_t> out(size_t(texts.bytes.size()));
    for (auto _ : state) {
        const double t = now();
        for (const auto &[at, n] : texts.pieces) {
            const char *in = texts.bytes.constData() + at;
            char16_t *o = out.data() + at;
            if (codec == Codec::Own) {
                Cp1252::decodeInto(in, n, o);
            } else if (codec == Codec::Qt) {
                qt.appendToBuffer(reinterpret_cast<QChar *>(o), QByteArrayView(in, n));
            } else {
                char *src = const_cast<char *>(in), *dst = reinterpret_cast<char *>(o);
                size_t left = size_t(n), room = size_t(n) * 2;
                iconv(cd, &src, &left, &dst, &room);
            }
        }
        Take(std::string("decode ") + codecName(int(codec)), now() - t);
        state.PauseTiming();
        for (size_t k = 0; k < texts.pieces.size(); ++k) {
            const auto &[at, n] = texts.pieces[k];
            if (QStringView(out.data() + at, n) != texts.decoded[k]) {
                state.SkipWithError("decoded other characters");
                break;
            }
        }
        std::fill(out.begin(), out.end(), u'\0');
        state.ResumeTiming();
    }
    iconv_close(cd);
    setThroughput(state, texts.bytes.size());
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1);

// Field by field, as saving a wide film and the exports encode them, into
// one reused buffer.
void BM_Encode(benchmark::State &state)
{
    CodecTexts &texts = codecTexts();
    const auto codec = Codec(state.range(0));
    QStringEncoder qt("windows-1252");
    iconv_t cd = iconv_open("WINDOWS-1252", "UTF-16LE");
    if (!qt.isValid() || cd == iconv_t(-1)) {
        state.SkipWithError("no Windows-1252 encoder");
        return;
    }
    QByteArray out(texts.bytes.size(), '\0');
    for (auto _ : state) {
        const double t = now();
        for (size_t k = 0; k < texts.decoded.size(); ++k) {
            const QString &in = texts.decoded[k];
            char *o = out.data() + texts.pieces[k].first;
            if (codec == Codec::Own) {
                Cp1252::encodeInto(reinterpret_cast<const char16_t *>(in.constData()), in.size(), o);
            } else if (codec == Codec::Qt) {
                qt.appendToBuffer(o, in);
            } else {
                char *src = reinterpret_cast<char *>(const_cast<QChar *>(in.constData()));
                size_t left = size_t(in.size()) * 2, room = size_t(in.size());
                iconv(cd, &src, &left, &o, &room);
            }
        }
        Take(std::string("encode ") + codecName(int(codec)), now() - t);
        state.PauseTiming();
        if (out != texts.bytes)
            state.SkipWithError("encoded other bytes");
        out.fill('\0');
        state.ResumeTiming();
    }
    iconv_close(cd);
    setThroughput(state, texts.bytes.size());
}
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("building %d films ...\n", kFilms);
    std::printf("%.1f MB of texts\n", double(codecTexts().bytes.size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nmedian / worst of the runs above (the ratio compares the medians)\n| %-34s | %-22s | %-30s | %7s | %-28s |\n",
                "task", "now", "baseline (same run)", "ratio", "target");
    for (const char *direction : {"decode", "encode"}) {
        const std::string ownName = std::string(direction) + " own";
        const double own = Median(ownName);
        for (const char *library : {"QStringConverter", "iconv"}) {
            const std::string otherName = std::string(direction) + " " + library;
            const double other = Median(otherName);
            std::printf("| %-34s | %-22s | %-30s | %7.2f | %-28s |\n",
                        qPrintable(u"%1 catalogue texts, own codec"_qs.arg(QString::fromLatin1(direction))),
                        qPrintable(u"%1 / %2 ms"_qs.arg(own * 1e3, 0, 'f', 1).arg(Worst(ownName) * 1e3, 0, 'f', 1)),
                        qPrintable(u"%1 %2 / %3 ms"_qs.arg(QString::fromLatin1(library))
                                       .arg(other * 1e3, 0, 'f', 1)
                                       .arg(Worst(otherName) * 1e3, 0, 'f', 1)),
                        own > 0 ? other / own : 0, "keep own codec if >= 1.5");
        }
    }
    return 0;
}
