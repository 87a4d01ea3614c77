#pragma once
#include <QObject>

#include <functional>

class QComboBox;
class TFileManager;
class TMovieFrame;
class TMovieList;
class TSettings;

// The seven drop-down lists of the film card (Codec, BildQualitaet,
// TonQualitaet, Sprache, MedienTyp, Status, Ausleiher): filling the card's
// combo boxes from the settings' lists or from the values the open catalogue
// uses, adding values the user typed, and writing the lists back into the
// settings. The main window owns one and delegates to it.
class TDropDownLists : public QObject
{
    Q_OBJECT
public:
    // frame: the card whose combo boxes are filled; settings: where the lists
    // live. Neither is owned.
    TDropDownLists(TMovieFrame *frame, TSettings *settings, QObject *parent = nullptr);

    // The open catalogue, or nullptr while there is none. Asked at every fill.
    std::function<TMovieList *()> Catalog;
    // Its modified flag is kept unchanged across FillDropDownLists; may be
    // nullptr.
    TFileManager *FileManager = nullptr;

    // Fills one combo box's list for list index (0..6).
    void FillDropDownList(QComboBox *combo, int index);
    // All seven lists, in index order; the catalogue's modified flag stays.
    void FillDropDownLists();
    // Adds the combo box's text to its list when the list's setting asks for
    // it and the list does not hold it yet (ignoring case).
    void AddDropDownValue(QComboBox *combo, int index);
    void AddDropDownValues();
    // Copies the combo box's list into the list setting, unless the list
    // shows the catalogue's values.
    void StoreDropDownItems(QComboBox *combo, int index);

    // Sorts the combo box's list the way a sorted list stays (ignoring case,
    // by the German collation).
    static void SortItems(QComboBox *combo);

signals:
    // The controls' look must be re-applied after a list was refilled.
    void skinReapplyRequested();

private:
    TMovieFrame *m_frame;
    TSettings *m_settings;
};
