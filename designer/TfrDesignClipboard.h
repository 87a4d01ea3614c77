#pragma once
#include "core/Checked.h"

#include <QString>

#include <memory>

class QMimeData;
class TfrDesignDocument;

// Objects and bands on the system clipboard, so they travel between two
// designer windows (also of two programs). The data is a template file
// (the same XML as "*.frf") with one page: for objects one band holding
// them, their tops measured from the top of the uppermost band they came
// from; for a band the band itself. A plain-text copy of the memo texts
// goes along for other programs.
namespace TfrDesignClipboard {

inline const QString ObjectsMime = QStringLiteral("application/x-reelstacker-report-objects");
inline const QString BandsMime = QStringLiteral("application/x-reelstacker-report-bands");

// The selected objects, or else the selected band; nullptr with nothing
// selected.
std::unique_ptr<QMimeData> Encode(const TfrDesignDocument &document);
bool CanPaste(const QMimeData *data);
// What a paste that went in leaves to say: the German reasons why some of
// the bands were refused, empty when all went in.
struct Pasted
{
    QString Refused;
};

// Objects go onto the document's PasteTargetBand() and are selected; they
// keep their names where free and, when they would cover objects of the
// same place exactly, move down right. Bands go in printing order, under
// the band rules. One step of the undo history ("Einfügen"). Fails with a
// German reason when nothing could be pasted.
// stepName names the step in the history instead of "Einfügen".
Checked<Pasted> Paste(TfrDesignDocument &document, const QMimeData *data, const QString &stepName = QString());

} // namespace TfrDesignClipboard
