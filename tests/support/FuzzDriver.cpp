// Stand-in for libFuzzer when the project is built with g++: replays every
// file of the given corpus folders, then a bounded number of mutations of
// them (bit flips, truncations, splices, random bytes), deterministically.
// Built with -DREELSTACKER_FUZZ=ON and clang, the real libFuzzer main is used.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    std::vector<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        QFileInfo fi(QString::fromLocal8Bit(argv[i]));
        QStringList files;
        if (fi.isDir()) {
            for (const QFileInfo &e : QDir(fi.filePath()).entryInfoList(QDir::Files, QDir::Name))
                files << e.filePath();
        } else if (fi.isFile()) {
            files << fi.filePath();
        }
        for (const QString &p : files) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                seeds.push_back(f.readAll());
        }
    }
    if (seeds.empty())
        seeds.push_back(QByteArray("seed"));

    auto run = [](const QByteArray &b) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
    };
    for (const QByteArray &s : seeds)
        run(s);

    std::mt19937 rng(12345);
    const int rounds = qEnvironmentVariableIntValue("FUZZ_ROUNDS") > 0 ? qEnvironmentVariableIntValue("FUZZ_ROUNDS") : 3000;
    for (int r = 0; r < rounds; ++r) {
        QByteArray b = seeds[rng() % seeds.size()];
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 5) {
            case 0: // flip a byte
                if (!b.isEmpty())
                    b[int(rng() % b.size())] = char(rng());
                break;
            case 1: // truncate
                if (!b.isEmpty())
                    b.truncate(int(rng() % b.size()));
                break;
            case 2: { // splice another seed
                const QByteArray &o = seeds[rng() % seeds.size()];
                if (!o.isEmpty()) {
                    int from = int(rng() % o.size());
                    b.insert(b.isEmpty() ? 0 : int(rng() % b.size()), o.mid(from, int(rng() % 64)));
                }
                break;
            }
            case 3: // insert random bytes
                for (int k = int(rng() % 8); k > 0; --k)
                    b.insert(b.isEmpty() ? 0 : int(rng() % b.size()), char(rng()));
                break;
            default: // duplicate a slice
                if (!b.isEmpty()) {
                    int from = int(rng() % b.size());
                    b.insert(from, b.mid(from, int(rng() % 32)));
                }
                break;
            }
        }
        run(b);
    }
    std::printf("fuzz driver: %zu seeds, %d mutated inputs, no crash\n", seeds.size(), rounds);
    return 0;
}
