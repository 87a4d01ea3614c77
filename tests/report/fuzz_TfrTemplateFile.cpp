// Fuzz target of the template reader: any bytes either load as a template or
// are refused with a message; a loaded template is also prepared and drawn,
// so that odd but valid values (zero sizes, huge fonts) are exercised too.
#include "report/IReportErrorBox.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "report/TfrTemplateFile.h"
#include "report/TfrUserDataset.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {
class SilentBox : public IReportErrorBox
{
public:
    void ShowError(const QString &) override {}
};

void ensureApp()
{
    static int argc = 1;
    static char name[] = "fuzz_TfrTemplateFile";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto content = TfrTemplateFile::Read(bytes);
    const bool ok = bool(content);
    if (!ok && content.Reason().isEmpty())
        std::abort(); // every refusal carries a reason

    SilentBox box;
    TfrReport report;
    report.SetErrorBox(&box);
    if (report.LoadFromData(bytes) != ok)
        std::abort();
    if (!ok)
        return 0;
    TfrUserDataset ds;
    ds.SetRecordCount(3);
    report.SetDataset(&ds);
    report.SetValuesByName([](const QString &name, QVariant &value) {
        if (name.size() % 2)
            value = QStringLiteral("Wert eines Feldes mit etwas Text");
    });
    if (report.PrepareReport() && !report.PreparedPages().IsEmpty())
        TfrRenderer::RenderToImage(*report.PreparedPages().Page(0), 4.0);
    return 0;
}
