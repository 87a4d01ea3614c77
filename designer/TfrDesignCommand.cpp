/*
 * Undo and redo hand a whole before or after snapshot back to the document's RestoreState, so no
 * command stores a difference; the first redo, which QUndoStack::push makes, is skipped.
 */
#include "designer/TfrDesignCommand.h"

#include "designer/TfrDesignDocument.h"

TfrDesignCommand::TfrDesignCommand(TfrDesignDocument *document, const QString &name, const QString &mergeKey,
                                   TState before, const TfrDesignSelection &selectionBefore, TState after,
                                   const TfrDesignSelection &selectionAfter)
    : QUndoCommand(name), m_doc(document), m_mergeKey(mergeKey), m_before(std::move(before)),
      m_selBefore(selectionBefore), m_after(std::move(after)), m_selAfter(selectionAfter)
{
}

void TfrDesignCommand::undo()
{
    m_doc->RestoreState(m_before, m_selBefore);
}

void TfrDesignCommand::redo()
{
    // Skipped once, because the document already stands in the after state when the step is
    // pushed.
    if (m_applied) {
        m_applied = false;
        return;
    }
    m_doc->RestoreState(m_after, m_selAfter);
}

bool TfrDesignCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TfrDesignCommand *>(other);
    if (next->m_mergeKey != m_mergeKey)
        return false;
    // The merged step keeps its own before state and takes the later after state, so one undo goes
    // back past both.
    m_after = next->m_after;
    m_selAfter = next->m_selAfter;
    return true;
}
