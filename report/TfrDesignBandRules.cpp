/*
 * Designer rules for the bands on a page. They give German captions for band kinds and the order
 * in which kinds are laid out in the design. They also say which kinds a page may hold only once
 * and what text refuses a second one. InsertPosition finds where a new band goes so the design
 * keeps that order.
 */
#include "report/TfrDesignBandRules.h"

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
    }
    // Kinds without a case, the group bands among them, get an empty caption.
    return {};
}

const QList<TfrBandType> &TypesInDesignOrder()
{
    static const QList<TfrBandType> types{TfrBandType::ReportTitle,  TfrBandType::PageHeader,
                                          TfrBandType::MasterHeader, TfrBandType::MasterData,
                                          TfrBandType::MasterFooter, TfrBandType::PageFooter,
                                          TfrBandType::ReportSummary};
    return types;
}

bool IsSingle(TfrBandType type)
{
    // Title, page header, page footer and summary may appear once per page; all other kinds may
    // repeat.
    return type == TfrBandType::ReportTitle || type == TfrBandType::PageHeader || type == TfrBandType::PageFooter
           || type == TfrBandType::ReportSummary;
}

// An empty result means the band may be placed. exceptIndex is the band being changed, so it does
// not clash with itself; -1 skips no band. The message gives the clashing band's 1-based position.
QString Refusal(const TfrPage &page, TfrBandType type, int exceptIndex)
{
    if (!IsSingle(type))
        return {};
    for (int i = 0; i < page.BandCount(); ++i)
        if (i != exceptIndex && page.Band(i)->Type == type) {
            // Berichtsende takes the neuter article and the other single kinds take the masculine
            // one.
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
    const QList<TfrBandType> &order = TypesInDesignOrder();
    int pos = 0;
    for (int i = 0; i < page.BandCount(); ++i)
        if (order.indexOf(page.Band(i)->Type) <= order.indexOf(type))
            pos = i + 1;
    return pos;
}

} // namespace TfrDesignBandRules
