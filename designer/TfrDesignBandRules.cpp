/*
 * Holds the designer's rules for bands: German captions, the shown order copied from the engine's
 * print order, and the checks made before a band is added. Refusal answers with text for the user
 * and counts the page's bands except one index, so a band under change can be left out of its own
 * count. InsertPosition places a new band by print order.
 */
#include "designer/TfrDesignBandRules.h"

#include "report/TfrPage.h"

namespace TfrDesignBandRules {

QString Caption(TfrBandType type)
{
    switch (type) {
    case TfrBandType::ReportTitle: return QStringLiteral("Berichtstitel");
    case TfrBandType::PageHeader: return QStringLiteral("Seitenkopf");
    case TfrBandType::MasterHeader: return QStringLiteral("Listenkopf");
    case TfrBandType::MasterData: return QStringLiteral("Datenzeile");
    case TfrBandType::MasterFooter: return QStringLiteral("Listenfuß");
    case TfrBandType::PageFooter: return QStringLiteral("Seitenfuß");
    case TfrBandType::ReportSummary: return QStringLiteral("Berichtsende");
    case TfrBandType::GroupHeader: return QStringLiteral("Gruppenkopf");
    case TfrBandType::GroupFooter: return QStringLiteral("Gruppenfuß");
    }
    // Reached only for a value outside the enum; the caller then gets an empty caption.
    return {};
}

const QList<TfrBandType> &TypesInDesignOrder()
{
    // Copied once from the engine's print order, the first time it is asked for.
    static const QList<TfrBandType> types(TfrBand::TypesInPrintOrder().begin(), TfrBand::TypesInPrintOrder().end());
    return types;
}

bool IsSingle(TfrBandType type)
{
    return type == TfrBandType::ReportTitle || type == TfrBandType::PageHeader || type == TfrBandType::PageFooter
           || type == TfrBandType::ReportSummary;
}

QString Refusal(const TfrPage &page, TfrBandType type, int exceptIndex)
{
    if (type == TfrBandType::GroupFooter) {
        // Footers close the headers from the inside out; one more than there
        // are headers would close nothing.
        int headers = 0, footers = 0;
        // Example: with two headers, a first and a second footer are allowed; once two footers
        // exist, 2 >= 2 refuses a third.
        for (int i = 0; i < page.BandCount(); ++i)
            if (i != exceptIndex) {
                headers += page.Band(i)->Type == TfrBandType::GroupHeader;
                footers += page.Band(i)->Type == TfrBandType::GroupFooter;
            }
        if (footers >= headers)
            return headers == 0 ? QStringLiteral("Ein Gruppenfuß schließt eine Gruppe ab, und diese Seite hat keinen "
                                                 "Gruppenkopf: er würde nie gedruckt. Legen Sie zuerst einen "
                                                 "Gruppenkopf an.")
                                : QStringLiteral("Diese Seite hat schon so viele Gruppenfüße wie Gruppenköpfe (%1): "
                                                 "ein weiterer würde nie gedruckt. Legen Sie zuerst einen "
                                                 "Gruppenkopf an.")
                                      .arg(headers);
        return {};
    }
    if (!IsSingle(type))
        return {};
    for (int i = 0; i < page.BandCount(); ++i)
        if (i != exceptIndex && page.Band(i)->Type == type) {
            // The summary's caption is neuter in German and takes "ein"; the other single kinds
            // take "einen".
            const QString one = type == TfrBandType::ReportSummary ? QStringLiteral("ein %1") : QStringLiteral("einen %1");
            const QString what = one.arg(Caption(type));
            return QStringLiteral("Diese Seite hat schon %1 (Band %2), und eine Seite kann nur %1 haben: "
                                  "ein zweites würde nie gedruckt. Ändern Sie das vorhandene Band.")
                .arg(what)
                .arg(i + 1);
        }
    return {};
}

int InsertPosition(const TfrPage &page, TfrBandType type)
{
    int pos = 0;
    // The last band whose print order is not later than the new kind's sets the position, so the
    // new band goes after every band of its own kind. With no such band, it goes first, at 0.
    for (int i = 0; i < page.BandCount(); ++i)
        if (TfrBand::PrintOrder(page.Band(i)->Type) <= TfrBand::PrintOrder(type))
            pos = i + 1;
    return pos;
}

} // namespace TfrDesignBandRules
