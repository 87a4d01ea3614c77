#pragma once
#include <QList>
#include <QStringList>
#include <QStyle>
#include <QWidget>

class QGridLayout;
class QLabel;
class QListWidget;
class QToolButton;

// Two lists of column names, as the column editor and the CSV export show
// them: the entries not chosen on the left ("verfügbar:"), the chosen ones in
// their order on the right ("ausgewählt:"). Picture buttons between the lists
// move the selected entry or all entries across; the ones right of the chosen
// list move its selected entry up or down. Moving keeps only an entry's text,
// and an entry always goes to the end of the other list.
//
// Whatever a window adds (a click that takes an entry over, title editing)
// it connects to the lists itself; further picture buttons can stand below
// the up and down buttons.
class TColumnPicker : public QWidget
{
    Q_OBJECT
public:
    // Where the up and down buttons stand beside the chosen list.
    enum class SideButtons { AtTop, Centred };

    // sideExtras go below the up and down buttons, after them in the Tab
    // order; the picker takes them over.
    explicit TColumnPicker(SideButtons placement, const QList<QWidget *> &sideExtras = {},
                           QWidget *parent = nullptr);

    QLabel *AvailableLabel = nullptr;
    QLabel *ChosenLabel = nullptr;
    QListWidget *lbAllColumns = nullptr;
    QListWidget *lbSelectedColumns = nullptr;
    QToolButton *sbAdd = nullptr;
    QToolButton *sbRemove = nullptr;
    QToolButton *sbAddAll = nullptr;
    QToolButton *sbRemoveAll = nullptr;
    QToolButton *spUp = nullptr;
    QToolButton *sbDown = nullptr;

    // Fills both lists anew; nothing is selected afterwards.
    void SetEntries(const QStringList &available, const QStringList &chosen);
    QStringList Available() const;
    QStringList Chosen() const;

    // The buttons' commands. Add and Remove select the entry that now stands
    // where the moved one stood (the last one when that was the end).
    void AddSelected();
    void RemoveSelected();
    void AddAll();
    void RemoveAll();
    // The selected chosen entry changes places with its neighbour and stays
    // selected; nothing happens at the ends or without a selection.
    void MoveUp();
    void MoveDown();

    // Space between the lists and the buttons; the style's by default.
    void SetSpacing(int pixels);

    // An auto-raised 24 x 22 picture button of the kind the picker shows.
    static QToolButton *PictureButton(QStyle::StandardPixmap pixmap, const char *name);
    // The first selected row of a list, -1 without a selection.
    static int SelectedRow(const QListWidget *list);

private:
    QGridLayout *m_grid = nullptr;
};
