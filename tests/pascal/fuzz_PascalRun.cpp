// Fuzz target for running scripts, with their units (FuzzUnitFiles.h):
// whatever compiles is run with a statement budget and small memory bounds;
// it must end (normally, with an error or halted), never crash or hang.
#include "FuzzUnitFiles.h"

#include "pascal/TPascalScripter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 16 * 1024)
        return 0;
    static int statements = 0;
    static TPascalScripter *engine = [] {
        auto *e = new TPascalScripter;
        e->limits().maxArrayItems = 10000;
        e->limits().maxStringLength = 100000;
        e->limits().maxCallDepth = 200;
        e->ui().showMessage = [](const QString &) {};
        e->ui().messageDlg = [](const QString &, int, const QList<int> &) { return 1; };
        e->setDebugHook([e] {
            // A loop that grows a text by a few characters a statement does
            // quadratic copying; under the sanitizers 20,000 statements of it
            // took over ten seconds, which the fuzzer takes for a hang.
            if (++statements > 5000)
                e->halt();
            if (e->isPaused()) // breakpoints and pauses are answered at once
                e->execute();
        });
        e->defineRoutine(QStringLiteral("GetPage"), {TPascalScripter::ArgKind::String}, true,
                         [](PascalInterpreter &, PValue **, int) { return PValue(QStringLiteral("<h1>a</h1>\r\nb")); });
        e->defineRoutine(QStringLiteral("HTMLRemoveTags"), {TPascalScripter::ArgKind::Any}, false,
                         [](PascalInterpreter &, PValue **a, int) {
                             *a[0] = PValue(a[0]->toString());
                             return PValue();
                         },
                         {0});
        using K = TPascalScripter::ArgKind;
        e->defineRoutine(QStringLiteral("URLEncode"), {K::String}, true, [](PascalInterpreter &, PValue **a, int) { return *a[0]; });
        e->defineRoutine(QStringLiteral("GetField"), {K::Integer}, true, [](PascalInterpreter &, PValue **, int) { return PValue(QStringLiteral("x")); });
        e->defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        e->defineRoutine(QStringLiteral("ShowResults"), {}, false, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        e->defineConstant(QStringLiteral("fieldTitel"), PValue(qint64(2)));
        return e;
    }();
    statements = 0;
    static FuzzUnitFiles units;
    engine->setLibraryPaths({units.folder()});
    const QByteArray script = units.split(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    engine->setSourceCode(QString::fromUtf8(script));
    if (engine->compile()) {
        engine->debugToggleBreakpoint(3);
        engine->execute();
    }
    return 0;
}
