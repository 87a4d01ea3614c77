// Fuzz target for the script lexer, parser and compiler, script units
// included (FuzzUnitFiles.h): any input must end in a compiled script or a
// compile error, never in a crash or a hang.
#include "FuzzUnitFiles.h"

#include "pascal/TPascalScripter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static TPascalScripter *engine = [] {
        auto *e = new TPascalScripter;
        e->limits().maxArrayItems = 10000;
        e->limits().maxStringLength = 100000;
        e->defineRoutine(QStringLiteral("GetPage"), {TPascalScripter::ArgKind::String}, true,
                         [](PascalInterpreter &, PValue **, int) { return PValue(QString()); });
        e->defineRoutine(QStringLiteral("HTMLRemoveTags"), {TPascalScripter::ArgKind::Any}, false,
                         [](PascalInterpreter &, PValue **, int) { return PValue(); }, {0});
        return e;
    }();
    static FuzzUnitFiles units;
    engine->setLibraryPaths({units.folder()});
    const QByteArray script = units.split(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    engine->setSourceCode(QString::fromUtf8(script));
    engine->compile();
    // the debugger's views of the compiled code must hold as well
    for (int line = 1; line < 5; ++line)
        engine->debugToggleBreakpoint(line);
    return 0;
}
