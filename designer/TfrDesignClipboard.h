#pragma once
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
// Objects go onto the document's PasteTargetBand() and are selected; they
// keep their names where free and, when they would cover objects of the
// same place exactly, move down right. Bands go in printing order, under
// the band rules. One step of the undo history ("Einfügen"). false with a
// German reason in *why when nothing could be pasted; bands partly refused
// give true with the reasons.
// stepName names the step in the history instead of "Einfügen".
bool Paste(TfrDesignDocument &document, const QMimeData *data, QString *why, const QString &stepName = QString());

} // namespace TfrDesignClipboard
