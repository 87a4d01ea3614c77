#pragma once
#include "designer/TfrDesignSnapshot.h"

#include <QUndoCommand>

#include <memory>

class TfrDesignDocument;

// One step of the designer's undo history: the report's state before and
// after the step, with the selection of each. Undo and redo put a whole
// state back, so every kind of change (moves, properties, pasted objects,
// pages) goes back byte for byte. Consecutive steps with the same merge
// key (typing into one property) become one step.
class TfrDesignCommand : public QUndoCommand
{
public:
    using TState = std::shared_ptr<const TfrDesignSnapshot>;

    TfrDesignCommand(TfrDesignDocument *document, const QString &name, const QString &mergeKey, TState before,
                     const TfrDesignSelection &selectionBefore, TState after,
                     const TfrDesignSelection &selectionAfter);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TfrDesignDocument *m_doc;
    QString m_mergeKey;
    TState m_before;
    TfrDesignSelection m_selBefore;
    TState m_after;
    TfrDesignSelection m_selAfter;
    // The document is already in the after state when the step is pushed.
    bool m_applied = true;
};
