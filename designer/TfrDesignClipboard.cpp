/*
 * Copies the current selection to the clipboard and pastes it back into the current page. Encode
 * writes either the selected objects, gathered into one data band of a bandless copy of the page,
 * or the selected band, through the template file writer under its own MIME type, with the memos
 * as plain text. Paste reads this back and hands the objects or bands to insertObjects or
 * insertBands, which add them, name them, select them and commit one named step.
 */
#include "designer/TfrDesignClipboard.h"

#include "designer/TfrDesignBandRules.h"
#include "designer/TfrDesignDocument.h"
#include "report/TfrPage.h"
#include "report/TfrTemplateFile.h"

#include <QMimeData>

namespace TfrDesignClipboard {

namespace {

bool insertObjects(TfrDesignDocument &document, int band, std::vector<std::unique_ptr<TfrView>> objects,
                   const QString &stepName)
{
    TfrBand *target = document.CurrentPage()->Band(band);
    // A null band or an empty list pastes nothing and lets the caller report the failure.
    if (!target || objects.empty())
        return false;
    // Pasting where the originals lie would hide them: step aside until
    // nothing is covered exactly.
    const auto covers = [&] {
        for (const auto &o : objects)
            for (int k = 0; k < target->ObjectCount(); ++k)
                if (target->Object(k)->Rect == o->Rect)
                    return true;
        return false;
    };
    // Each round moves every pasted object by 2 in both directions; after 50 rounds the objects go
    // in where they are, covered or not.
    for (int step = 0; step < 50 && covers(); ++step)
        for (auto &o : objects)
            o->Rect.translate(2.0, 2.0);
    QList<TfrView *> added;
    for (auto &o : objects) {
        TfrView *v = target->AddObject(std::move(o));
        document.GiveFreeName(v);
        added << v;
    }
    document.NotifyChanged();
    document.SelectObjects(added);
    document.Commit(stepName);
    return true;
}

// Answers how many bands went in; the reasons for refused ones in *why.
int insertBands(TfrDesignDocument &document, std::vector<std::unique_ptr<TfrBand>> bands, QString *why,
                const QString &stepName)
{
    TfrPage *page = document.CurrentPage();
    QStringList reasons;
    int inserted = 0, last = -1;
    for (auto &b : bands) {
        // Asked band by band, after the bands before it in this paste were added.
        const QString refusal = document.BandRefusal(b->Type);
        if (!refusal.isEmpty()) {
            // Refused bands with the same reason give that reason only once.
            if (!reasons.contains(refusal))
                reasons << refusal;
            continue;
        }
        const int pos = TfrDesignBandRules::InsertPosition(*page, b->Type);
        TfrBand *band = page->AddBand(std::move(b), pos);
        for (int k = 0; k < band->ObjectCount(); ++k)
            document.GiveFreeName(band->Object(k));
        last = pos;
        ++inserted;
    }
    *why = reasons.join(QLatin1Char('\n'));
    if (inserted > 0) {
        document.NotifyChanged();
        document.SelectBand(last);
        document.Commit(stepName);
    }
    return inserted;
}

} // namespace

std::unique_ptr<QMimeData> Encode(const TfrDesignDocument &document)
{
    const TfrPage *source = document.CurrentPage();
    if (!source)
        return nullptr;
    // The copy keeps everything of the page except its bands, which are removed so only the copied
    // content is written.
    TfrPage page = *source;
    while (page.BandCount() > 0)
        page.RemoveBand(0);
    QString mime;
    QStringList text;
    if (!document.SelectedObjects().isEmpty()) {
        mime = ObjectsMime;
        // origin becomes the top of the highest band holding a selected object; the start value
        // only has to exceed any real top.
        double origin = 1e9, bottom = 0;
        for (const TfrView *v : document.SelectedObjects())
            origin = qMin(origin, document.BandRect(document.BandOf(v)).top());
        TfrBand *band = page.AddBand(TfrBandType::MasterData, 1.0);
        for (const TfrView *v : document.SelectedObjects()) {
            std::unique_ptr<TfrView> copy = v->Clone();
            const QRectF r = document.ObjectRect(v);
            // The copy keeps its left edge and takes its vertical place from ObjectRect measured
            // from origin, so objects from several bands keep their vertical distances inside the
            // one band.
            copy->Rect.moveTopLeft(QPointF(v->Rect.left(), r.top() - origin));
            bottom = qMax(bottom, copy->Rect.bottom());
            text << v->Memo;
            band->AddObject(std::move(copy));
        }
        // The band is as tall as its lowest copy reaches, but never less than 1.
        band->Height = qMax(1.0, bottom);
    } else if (const TfrBand *band = source->PickedBand(document.SelectedBand())) {
        mime = BandsMime;
        page.AddBand(std::make_unique<TfrBand>(*band));
        for (int k = 0; k < band->ObjectCount(); ++k)
            text << band->Object(k)->Memo;
    } else {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    // Written as a template file holding only this page, so Paste can read it with the template
    // reader.
    data->setData(mime, TfrTemplateFile::Write({&page}, {}));
    data->setText(text.join(QLatin1Char('\n')));
    return data;
}

bool CanPaste(const QMimeData *data)
{
    return data && (data->hasFormat(ObjectsMime) || data->hasFormat(BandsMime));
}

Checked<Pasted> Paste(TfrDesignDocument &document, const QMimeData *data, const QString &stepName)
{
    const QString step = stepName.isEmpty() ? QStringLiteral("Einfügen") : stepName;
    const auto fail = [](const QString &reason) { return Checked<Pasted>::Failed(reason); };
    const QString nothingThere = QStringLiteral("Die Zwischenablage enthält keine Objekte oder Bänder eines Berichts.");
    if (!CanPaste(data))
        return fail(nothingThere);
    const bool objects = data->hasFormat(ObjectsMime);
    // Objects take precedence when both formats are present.
    auto content = TfrTemplateFile::Read(data->data(objects ? ObjectsMime : BandsMime));
    if (!content || content->Pages.empty())
        return fail(QStringLiteral("Der Inhalt der Zwischenablage ist beschädigt: %1").arg(content.Reason()));
    TfrPage &page = *content->Pages.front();
    if (objects) {
        const QString noBand = QStringLiteral("Die Seite hat noch kein Band. Legen Sie zuerst ein Band an, "
                                              "in das die Objekte eingefügt werden.");
        const int target = document.PasteTargetBand();
        if (target < 0)
            return fail(noBand);
        std::vector<std::unique_ptr<TfrView>> views;
        // Objects from every band in the data are collected into one flat list for the target
        // band.
        for (int b = 0; b < page.BandCount(); ++b)
            while (page.Band(b)->ObjectCount() > 0)
                views.push_back(page.Band(b)->TakeObject(0));
        // data from elsewhere may well be a band without objects
        if (views.empty())
            return fail(nothingThere);
        // Here insertObjects can fail only for a missing target band, hence the no-band reason.
        if (!insertObjects(document, target, std::move(views), step))
            return fail(noBand);
        return Pasted{};
    }
    std::vector<std::unique_ptr<TfrBand>> bands;
    while (page.BandCount() > 0)
        bands.push_back(page.TakeBand(0));
    if (bands.empty())
        return fail(nothingThere);
    QString refusal;
    if (insertBands(document, std::move(bands), &refusal, step) == 0)
        return fail(refusal);
    // A success with some bands refused still carries the reasons for those bands.
    return Pasted{refusal}; // some bands may have been refused
}

} // namespace TfrDesignClipboard
