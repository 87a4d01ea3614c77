// The memory budget of a script run. Values share their data (strings and
// arrays are copied on write), so the bytes a run holds are measured by
// walking every live frame, counting each shared buffer once. The walk runs
// only after a few megabytes were made since the last one, or before one
// large string is made, so ordinary scripts never notice it.
#include "pascal/PascalInterpreter.h"

#include <QSet>

qint64 PascalInterpreter::liveBytes() const
{
    QSet<const void *> seen;
    std::vector<const PValue *> todo;
    // the dynamic chain ends with the main block's frame, which holds the globals
    for (const PFrame *f = m_frame; f; f = f->caller)
        for (int i = 0; i < f->routine->frameSize; ++i)
            todo.push_back(&f->vars[i]);
    qint64 total = 0;
    while (!todo.empty()) {
        const PValue *v = todo.back();
        todo.pop_back();
        total += qint64(sizeof(PValue));
        switch (v->type()) {
        case PValue::String: {
            const QString &s = v->rawString();
            // texts cut from the front share their block with the whole: count the block once
            const void *block = s.data_ptr().d ? static_cast<const void *>(s.data_ptr().d)
                                               : static_cast<const void *>(s.constData());
            if (!s.isEmpty() && !seen.contains(block)) {
                seen.insert(block);
                total += qint64(s.capacity()) * qint64(sizeof(QChar));
            }
            break;
        }
        case PValue::Array: {
            const PArray *a = v->arrayPtr();
            if (seen.contains(a))
                break;
            seen.insert(a);
            for (const PValue &item : a->items)
                todo.push_back(&item);
            break;
        }
        case PValue::Object: {
            const PObject *o = v->objectPtr();
            if (seen.contains(o))
                break;
            seen.insert(o);
            total += o->memoryBytes();
            break;
        }
        default:
            break;
        }
    }
    return total;
}

void PascalInterpreter::measureMemory(qint64 extra)
{
    const qint64 live = liveBytes() + (hostBytes ? hostBytes() : 0);
    m_growth = 0;
    m_measureAt = std::max(MemoryMeasureStep, live / 4);
    if (live + extra <= limits.maxTotalBytes)
        return;
    // Not catchable: a script that caught it would go on growing.
    throw PascalRuntimeError{QStringLiteral("Speichergrenze überschritten: das Skript belegt mehr als %1 MB")
                                 .arg(limits.maxTotalBytes / (1024 * 1024)),
                             m_current ? m_current->row : 0, nullptr, true, QString(), -1};
}
