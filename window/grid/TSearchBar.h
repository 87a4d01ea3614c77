#pragma once
#include <QPointer>
#include <QToolBar>

class QComboBox;
class QLabel;
class QLineEdit;
class TListGrid;

// The search box: a small tool window in which the user picks a column, a
// comparison and a search text. Every change of the text or the comparison,
// and Enter in the text, replaces the list grid's filter with the condition
// built from the three; picking another column alone changes nothing until
// the next of those events.
class TSearchBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TSearchBar(QWidget *parent = nullptr);

    void SetGrid(TListGrid *grid);
    TListGrid *Grid() const;

    // Builds the condition from column, comparison and text and puts it in
    // force on the column named by the column box's text.
    void edtFilterChange();
    // Enter (character code 13) puts the condition in force again.
    void edtFilterKeyPress(QChar key);
    void cbFilterOpChange();

    // The column item chosen from the list, or an empty text when the box
    // holds a typed text (or its start text) that was not picked.
    QString SelectedColumnItem() const;

    // Centres the controls vertically in the tool window's client area and
    // lets the text box take the width left over.
    void ToolWinSucheResize();
    // Top of a control of the given height in a client area of the given
    // height; the division truncates toward zero.
    static int ControlTop(int clientHeight, int controlHeight);

    QWidget *Client() const { return m_client; }

    QLabel *Label1 = nullptr;
    QComboBox *cbFilterColumn = nullptr;
    QComboBox *cbFilterOp = nullptr;
    QLineEdit *edtFilter = nullptr;

private:
    QWidget *m_client = nullptr;
    QPointer<TListGrid> m_grid;
};
