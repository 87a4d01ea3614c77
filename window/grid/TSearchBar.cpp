/*
 * Builds the search tool bar, whose client widget holds a label, an editable column box, a
 * comparison box and a text edit placed by hand. TSearchClient forwards its size hint and resize
 * events to lambdas that the bar sets, so ToolWinSucheResize lays out the controls whenever the
 * client's size changes. Text changes, Enter and a new comparison all go through edtFilterChange.
 * It builds the condition with SearchCondition and passes it, with the column box's text, to the
 * grid's ApplyFilter; while no grid is set, nothing happens.
 */
#include "window/grid/TSearchBar.h"

#include "window/grid/IndexFilter.h"
#include "window/grid/TListGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>
#include <functional>

namespace {

// These are the smallest client size and the spacing shared by the layout and the size hint;
// MinEditWidth keeps the text box usable when the bar is narrow.
constexpr int ClientWidth = 298;
constexpr int ClientHeight = 25;
constexpr int Margin = 2;
constexpr int Gap = 4;
constexpr int MinEditWidth = 120;

// The tool window's client area: the controls are placed by hand, as the
// tool window lays them out itself on every resize.
class TSearchClient : public QWidget
{
public:
    // Callbacks set by TSearchBar and empty until then; the overrides check them before calling.
    std::function<void()> Resized;
    std::function<QSize()> Hint;

    using QWidget::QWidget;
    QSize sizeHint() const override { return Hint ? Hint() : QWidget::sizeHint(); }
    // The minimum equals the preferred size, so the tool bar never squeezes the controls below
    // what Hint computed.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (Resized)
            Resized();
    }
};

} // namespace

TSearchBar::TSearchBar(QWidget *parent)
    : QToolBar(QStringLiteral("ToolWinSuche"), parent)
{
    setObjectName(QStringLiteral("ToolWinSuche"));
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);

    auto *client = new TSearchClient(this);
    m_client = client;
    m_client->setObjectName(QStringLiteral("ToolWinSucheClient"));
    // A fixed vertical policy keeps the client at its hint height instead of stretching it with
    // the tool bar.
    m_client->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    Label1 = new QLabel(QStringLiteral("Suche: "), m_client);
    Label1->setObjectName(QStringLiteral("Label1"));

    cbFilterColumn = new QComboBox(m_client);
    cbFilterColumn->setObjectName(QStringLiteral("cbFilterColumn"));
    cbFilterColumn->setEditable(true);
    // NoInsert keeps typed text out of the item list, so SelectedColumnItem can tell typed text
    // from a picked item.
    cbFilterColumn->setInsertPolicy(QComboBox::NoInsert);
    cbFilterColumn->addItems(SearchColumnItems());
    cbFilterColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // With no current item, the start text counts as typed, and SelectedColumnItem gives an empty
    // string until the user picks an item.
    cbFilterColumn->setCurrentIndex(-1);
    cbFilterColumn->setEditText(QStringLiteral("Titel"));

    cbFilterOp = new QComboBox(m_client);
    cbFilterOp->setObjectName(QStringLiteral("cbFilterOp"));
    cbFilterOp->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                          QStringLiteral("<="), QStringLiteral(">=")});
    cbFilterOp->setCurrentIndex(0);

    // The word is a hint, not a value: typed text must start a real search
    // instead of being appended to it.
    edtFilter = new QLineEdit(m_client);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Suchbegriff"));

    client->Hint = [this] {
        // Each control adds its hint width plus Gap, then come MinEditWidth and the right margin.
        // For example, hints of 50, 80 and 40 give 2+54+84+44+120+2 = 306, which is above
        // ClientWidth's 298.
        int width = Margin;
        int height = 0;
        for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(cbFilterColumn),
                           static_cast<QWidget *>(cbFilterOp)}) {
            width += w->sizeHint().width() + Gap;
            height = std::max(height, w->sizeHint().height());
        }
        width += MinEditWidth + Margin;
        height = std::max(height, edtFilter->sizeHint().height());
        // Room below the tallest control for the three pixels the centring
        // leaves out.
        return QSize(std::max(ClientWidth, width), std::max(ClientHeight, height + 3));
    };
    client->Resized = [this] { ToolWinSucheResize(); };
    addWidget(m_client);

    // Connected after the start texts are set: the filter starts empty.
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { edtFilterChange(); });
    // Enter goes through the key handler with code 13, so it runs the same filter step as typing
    // even when the text is unchanged.
    connect(edtFilter, &QLineEdit::returnPressed, this, [this] { edtFilterKeyPress(QChar(13)); });
    connect(cbFilterOp, &QComboBox::currentIndexChanged, this, [this] { cbFilterOpChange(); });
}

void TSearchBar::SetGrid(TListGrid *grid)
{
    m_grid = grid;
}

TListGrid *TSearchBar::Grid() const
{
    return m_grid;
}

QString TSearchBar::SelectedColumnItem() const
{
    // A picked item stays the current index while the user types over it;
    // only an item that still stands in the box counts as selected.
    const int index = cbFilterColumn->currentIndex();
    if (index < 0)
        return QString();
    const QString item = cbFilterColumn->itemText(index);
    // If the user picks item X and then types Y over it, the index still names X but the current
    // text is Y, so the result is empty.
    return item == cbFilterColumn->currentText() ? item : QString();
}

void TSearchBar::edtFilterChange()
{
    if (!m_grid)
        return;
    const QString condition = SearchCondition(SelectedColumnItem(), cbFilterOp->currentText(), edtFilter->text());
    m_grid->ApplyFilter(cbFilterColumn->currentText(), condition);
}

void TSearchBar::edtFilterKeyPress(QChar key)
{
    if (key.unicode() == 13)
        edtFilterChange();
}

void TSearchBar::cbFilterOpChange()
{
    edtFilterChange();
}

int TSearchBar::ControlTop(int clientHeight, int controlHeight)
{
    // The 3 matches what the size hint adds below the tallest control; for example, a client of 25
    // and a control of 20 give (25-20-3)/2 = 1.
    return (clientHeight - controlHeight - 3) / 2;
}

void TSearchBar::ToolWinSucheResize()
{
    const int height = m_client->height();
    int x = Margin;
    // Each control gets its hint height and is centred vertically, then x moves past its width
    // plus Gap.
    auto place = [&](QWidget *w, int width) {
        const int h = w->sizeHint().height();
        w->setGeometry(x, ControlTop(height, h), width, h);
        x += width + Gap;
    };
    place(Label1, Label1->sizeHint().width());
    place(cbFilterColumn, cbFilterColumn->sizeHint().width());
    place(cbFilterOp, cbFilterOp->sizeHint().width());
    // The edit takes the remaining width but never less than MinEditWidth, so on a narrow client
    // it can extend past the right edge.
    place(edtFilter, std::max(MinEditWidth, m_client->width() - x - Margin));
}
