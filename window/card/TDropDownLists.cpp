/*
 * Keeps each of the card's drop-down combo boxes in step with the settings' Lists.
 * FillDropDownList fills a box from the list's Items or from the catalogue's field values, marks
 * it sorted or not, and sets its completion. AddDropDownValue inserts typed text and
 * StoreDropDownItems copies the box's items back into the setting. Sorting and insertion both
 * compare with TTextCollation, so an inserted value lands where a full sort would put it. The sort
 * flag stays on the box as a property, so AddDropDownValue reads it there.
 */
#include "window/card/TDropDownLists.h"

#include "core/FieldTables.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "core/TTextCollation.h"
#include "window/card/TMovieFrame.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// A sorted list keeps new entries in order; the flag lives on the combo box
// like the sort switch of a list control.
const char *const SortedProperty = "reelSorted";

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Replaces the list and leaves the typed text as it was.
void setComboItems(QComboBox *combo, const QStringList &items)
{
    // clear() empties the edit text, so the text is saved and put back; index -1 leaves no item
    // selected.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void setAutoComplete(QComboBox *combo, bool on)
{
    if (!combo->isEditable())
        return;
    QCompleter *completer = combo->completer();
    if (!on) {
        // Depending on the Qt version the box deletes its old completer
        // itself; watch it so that it is deleted exactly once.
        const QPointer<QCompleter> old = completer;
        combo->setCompleter(nullptr);
        // The QPointer turns null if the box has already deleted the completer, and deleting null
        // does nothing.
        delete old.data();
        return;
    }
    if (!completer) {
        // The completer works on the box's own model, so items inserted later complete too; the
        // box is its parent.
        completer = new QCompleter(combo->model(), combo);
        combo->setCompleter(completer);
    }
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
}

} // namespace

TDropDownLists::TDropDownLists(TMovieFrame *frame, TSettings *settings, QObject *parent)
    : QObject(parent), m_frame(frame), m_settings(settings)
{
}

void TDropDownLists::SortItems(QComboBox *combo)
{
    QStringList items = comboItems(combo);
    // stable_sort keeps entries that compare equal in their earlier order.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return TTextCollation::Compare(a, b) < 0;
    });
    setComboItems(combo, items);
}

void TDropDownLists::FillDropDownList(QComboBox *combo, int index)
{
    if (!combo || !m_settings || index < 0 || index >= ListCount)
        return;
    const TListSetting &list = m_settings->Lists[index];
    QStringList items;
    if (list.UseCatalogValues) {
        // Without a Catalog hook, or with no open catalogue, the list ends up empty.
        if (TMovieList *catalog = Catalog ? Catalog() : nullptr)
            CollectFieldValues(*catalog, items, ListFieldIndex[index]);
    } else {
        items = list.Items;
    }
    setComboItems(combo, items);
    combo->setProperty(SortedProperty, list.Sorted);
    if (list.Sorted)
        SortItems(combo);
    emit skinReapplyRequested();
    setAutoComplete(combo, list.AutoComplete);
}

void TDropDownLists::FillDropDownLists()
{
    // Refilling the lists is no edit of the catalogue.
    const bool modified = FileManager && FileManager->Modified();
    for (int i = 0; i < ListCount; ++i)
        FillDropDownList(m_frame->DropDownCombo(i), i);
    if (FileManager && FileManager->Modified() != modified)
        FileManager->SetModified(modified);
}

void TDropDownLists::AddDropDownValue(QComboBox *combo, int index)
{
    if (!combo || !m_settings || index < 0 || index >= ListCount)
        return;
    const TListSetting &list = m_settings->Lists[index];
    // A list of catalogue values takes typed values even without AutoAdd.
    if (!list.AutoAdd && !list.UseCatalogValues)
        return;
    const QString text = combo->currentText();
    // With MatchFixedString the search ignores case, so "DVD" is not added while "dvd" is present.
    if (text.isEmpty() || combo->findText(text, Qt::MatchFixedString) >= 0)
        return;
    int pos = combo->count();
    if (combo->property(SortedProperty).toBool()) {
        const QStringList items = comboItems(combo);
        // upper_bound places the value after any equal entries: with "Alpha" and "Gamma", "Beta"
        // goes to position 1.
        pos = int(std::upper_bound(items.begin(), items.end(), text,
                                   [](const QString &a, const QString &b) {
                                       return TTextCollation::Compare(a, b) < 0;
                                   })
                  - items.begin());
    }
    combo->insertItem(pos, text);
    combo->setEditText(text);
    // The setting is updated at once; for a list of catalogue values StoreDropDownItems leaves it
    // unchanged.
    StoreDropDownItems(combo, index);
}

void TDropDownLists::AddDropDownValues()
{
    for (int i = 0; i < ListCount; ++i)
        AddDropDownValue(m_frame->DropDownCombo(i), i);
}

void TDropDownLists::StoreDropDownItems(QComboBox *combo, int index)
{
    if (!combo || !m_settings || index < 0 || index >= ListCount)
        return;
    TListSetting &list = m_settings->Lists[index];
    if (!list.UseCatalogValues)
        list.Items = comboItems(combo);
}
