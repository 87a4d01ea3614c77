#include "report/TfrPreparer.h"

#include "report/TfrBand.h"
#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QDate>
#include <QLocale>

namespace {
// Stand-ins for page numbers while a band is laid out: the page a band lands
// on and the total are known only later. Noncharacters never appear in text
// read from templates or hosts in practice.
const QChar kPageMark(0xFDD0);
const QChar kTotalMark(0xFDD1);

// Tolerance for bands that fill a page exactly.
constexpr double kEps = 1e-6;

QString valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale(QLocale::German).toString(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}
}

TfrPreparer::TfrPreparer(const TfrReport &report, TfrPreparedPages &out)
    : m_report(report), m_out(out), m_started(QDateTime::currentDateTime())
{
}

void TfrPreparer::Run()
{
    m_out.Clear();
    m_patches.clear();
    for (int i = 0; i < m_report.PageCount(); ++i)
        runPage(*m_report.Page(i));
    const QString total = QString::number(m_out.Count());
    for (const PagePatch &p : m_patches) {
        const QString page = QString::number(p.page + 1);
        for (QString &line : p.memo->Memo) {
            line.replace(kPageMark, page);
            line.replace(kTotalMark, total);
        }
    }
}

void TfrPreparer::runPage(const TfrPage &page)
{
    m_page = &page;
    m_inData = false;
    m_line = 0;
    startPage();
    placeBands(int(TfrBandType::ReportTitle));

    TfrUserDataset *ds = m_report.Dataset();
    if (ds && ds->RecordCount() > 0) {
        m_inData = true;
        ds->First();
        placeBands(int(TfrBandType::MasterHeader));
        while (!ds->Eof()) {
            ++m_line;
            placeBands(int(TfrBandType::MasterData));
            ds->Next();
        }
        // Footers and the summary still see a record, not one past the end.
        ds->Last();
        placeBands(int(TfrBandType::MasterFooter));
        m_inData = false;
    }

    placeBands(int(TfrBandType::ReportSummary));
    endPage();
    m_page = nullptr;
}

void TfrPreparer::startPage()
{
    m_current = m_out.AddPage(*m_page);
    const QRectF content = m_page->ContentRect();
    m_y = content.top();
    double footer = 0;
    for (int i = 0; i < m_page->BandCount(); ++i)
        if (m_page->Band(i)->Type == TfrBandType::PageFooter)
            footer += qMax(0.0, m_page->Band(i)->Height);
    m_bodyLimit = content.bottom() - footer;
    // The page header always goes on, fitting or not.
    m_bodyTop = -1;
    placeBands(int(TfrBandType::PageHeader));
    if (m_inData)
        for (int i = 0; i < m_page->BandCount(); ++i) {
            const TfrBand *b = m_page->Band(i);
            if (b->Type == TfrBandType::MasterHeader && b->ReprintOnNewPage)
                placeBand(*b);
        }
    m_bodyTop = m_y;
}

void TfrPreparer::endPage()
{
    double footer = 0;
    for (int i = 0; i < m_page->BandCount(); ++i)
        if (m_page->Band(i)->Type == TfrBandType::PageFooter)
            footer += qMax(0.0, m_page->Band(i)->Height);
    m_y = m_page->ContentRect().bottom() - footer;
    const double bodyTop = m_bodyTop;
    m_bodyTop = -1; // footers are placed where they belong, never moved on
    placeBands(int(TfrBandType::PageFooter));
    m_bodyTop = bodyTop;
}

void TfrPreparer::placeBands(int type)
{
    for (int i = 0; i < m_page->BandCount(); ++i) {
        const TfrBand *b = m_page->Band(i);
        if (int(b->Type) == type)
            placeBand(*b);
    }
}

void TfrPreparer::placeBand(const TfrBand &band)
{
    // Build the band's objects first: their text decides how tall it gets.
    std::vector<std::unique_ptr<TfrView>> objects;
    std::vector<bool> patched;
    objects.reserve(size_t(band.ObjectCount()));
    double height = qMax(0.0, band.Height);
    for (int i = 0; i < band.ObjectCount(); ++i) {
        const TfrView *src = band.Object(i);
        std::unique_ptr<TfrView> v = src->Clone();
        if (m_report.OnEnterRect)
            m_report.OnEnterRect(src->Memo, v.get());
        m_pendingPatch = false;
        if (v->Kind() == TfrViewKind::Memo) {
            auto *m = static_cast<TfrMemoView *>(v.get());
            for (QString &line : m->Memo)
                if (line.contains(QLatin1Char('[')))
                    line = Expand(line);
            if (m->Stretched) {
                const double need = m->TextHeight();
                if (need > m->Rect.height())
                    m->Rect.setHeight(need);
            }
        }
        height = qMax(height, v->Rect.bottom());
        patched.push_back(m_pendingPatch);
        objects.push_back(std::move(v));
    }

    // A band that does not fit goes to the next page, unless the page holds
    // nothing but its header yet (it would not fit anywhere then).
    if (m_bodyTop >= 0 && m_y + height > m_bodyLimit + kEps && m_y > m_bodyTop + kEps) {
        endPage();
        startPage();
    }

    const double left = m_page->ContentRect().left();
    const int pageIndex = m_out.Count() - 1;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->Rect.translate(left, m_y);
        if (patched[i])
            m_patches.push_back({pageIndex, static_cast<TfrMemoView *>(objects[i].get())});
        m_current->Objects.push_back(std::move(objects[i]));
    }
    m_y += height;
}

QString TfrPreparer::Expand(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        // Find the matching bracket; brackets may nest inside a name.
        int depth = 1, j = i + 1;
        for (; j < n && depth > 0; ++j) {
            if (text.at(j) == QLatin1Char('['))
                ++depth;
            else if (text.at(j) == QLatin1Char(']'))
                --depth;
        }
        if (depth > 0) { // no closing bracket: plain text
            out += text.mid(i);
            break;
        }
        out += value(text.mid(i + 1, j - i - 2).trimmed());
        i = j;
    }
    return out;
}

QString TfrPreparer::value(const QString &name)
{
    if (m_report.OnGetValue) {
        QVariant v;
        m_report.OnGetValue(name, v);
        if (v.isValid())
            return valueText(v);
    }
    if (name == QLatin1String("PAGE#")) {
        m_pendingPatch = true;
        return QString(kPageMark);
    }
    if (name == QLatin1String("TOTALPAGES")) {
        m_pendingPatch = true;
        return QString(kTotalMark);
    }
    if (name == QLatin1String("LINE#"))
        return QString::number(m_line);
    if (name == QLatin1String("DATE"))
        return m_started.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (name == QLatin1String("TIME"))
        return m_started.time().toString(QStringLiteral("hh:mm:ss"));
    return QString();
}
