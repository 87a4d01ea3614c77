/*
 * Builds the preview dialog: a tool bar whose actions call the paging, zoom-mode, zoom-step and
 * print methods of an embedded TfrPreview, plus labels for page and zoom. The preview's
 * PageChanged and ZoomChanged signals both run updateState, which rewrites the labels and enables
 * the paging and print actions for the current page and count. The window is sized only after the
 * labels get their minimum widths, so the tool bar's size hint includes them.
 */
#include "preview/TfrPreviewForm.h"

#include "preview/TfrDesignIcons.h"
#include "preview/TfrPreview.h"
#include "report/TfrReport.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

TfrPreviewForm::TfrPreviewForm(TfrReport *report, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(report && !report->Title.isEmpty() ? QStringLiteral("Vorschau - %1").arg(report->Title)
                                                      : QStringLiteral("Vorschau"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    m_preview = new TfrPreview(this);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    auto add = [&](const QString &text, const QKeySequence &key, auto slot, const QIcon &icon = QIcon()) {
        QAction *a = bar->addAction(icon, text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Paging and zooming as pictures (their names in the tooltips), so the
    // bar fits a window of ordinary width.
    using TfrDesignIcons::TIcon;
    // The pictures use the dialog's own palette, so their outlines suit this window's light or
    // dark colours.
    const auto picture = [this](TIcon which) { return TfrDesignIcons::Icon(which, palette()); };
    ActionFirst = add(QStringLiteral("Erste Seite"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_preview->First(); },
                      picture(TIcon::First));
    // Previous and Next get no shortcut; PageUp and PageDown reach the same pages through the
    // preview's key handling while it has focus.
    ActionPrevious = add(QStringLiteral("Vorherige Seite"), QKeySequence(), [this] { m_preview->Prev(); },
                         picture(TIcon::Previous));
    ActionNext = add(QStringLiteral("Nächste Seite"), QKeySequence(), [this] { m_preview->Next(); },
                     picture(TIcon::Next));
    ActionLast = add(QStringLiteral("Letzte Seite"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { m_preview->Last(); },
                     picture(TIcon::Last));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    ActionWholePage = add(QStringLiteral("Ganze Seite"), QKeySequence(), [this] { m_preview->OnePage(); });
    ActionTwoPages = add(QStringLiteral("Zwei Seiten"), QKeySequence(), [this] { m_preview->TwoPages(); });
    ActionPageWidth = add(QStringLiteral("Seitenbreite"), QKeySequence(), [this] { m_preview->PageWidth(); });
    bar->addSeparator();
    ActionZoomOut = add(QStringLiteral("Verkleinern"), QKeySequence::ZoomOut,
                        [this] { m_preview->SetZoom(qMax(1.0, qRound(m_preview->Zoom()) - 10.0)); },
                        picture(TIcon::ZoomOut));
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_zoomLabel);
    ActionZoomIn = add(QStringLiteral("Vergrößern"), QKeySequence::ZoomIn,
                       [this] { m_preview->SetZoom(qRound(m_preview->Zoom()) + 10.0); },
                       picture(TIcon::ZoomIn));
    bar->addSeparator();
    ActionPrint = add(QStringLiteral("Drucken..."), QKeySequence::Print, [this] { m_preview->Print(); });
    add(QStringLiteral("Schließen"), QKeySequence(), [this] { reject(); });

    // Connected before SetReport, so its PageChanged already refreshes the labels; the updateState
    // after it covers a null report.
    connect(m_preview, &TfrPreview::PageChanged, this, [this] { updateState(); });
    connect(m_preview, &TfrPreview::ZoomChanged, this, [this] { updateState(); });
    if (report)
        m_preview->SetReport(report, report->SharedPreparedPages());
    updateState();

    // Wide enough for the whole tool bar, so no command hides behind its
    // overflow button (the labels hold "Seite 99 von 99" and "800 %" then),
    // and no larger than the screen.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Seite 99 von 99")) + 16);
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("800 %")) + 16);
    // The larger of 800 and the tool bar's hint by 900, then cut to the screen's free area less 8
    // x 48.
    QSize size(qMax(800, bar->sizeHint().width()), 900);
    // Without a parent the primary screen is used; with no screen at all the size stays unbounded.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(8, 48)); // the window frame
    resize(size);
}

QString TfrPreviewForm::PageText() const
{
    if (m_preview->AllPages() == 0)
        return QString();
    return QStringLiteral("Seite %1 von %2").arg(m_preview->Page()).arg(m_preview->AllPages());
}

QString TfrPreviewForm::ZoomText() const
{
    // Rounded to whole percent, so a fitted 87.4 shows as "87 %".
    return QStringLiteral("%1 %").arg(qRound(m_preview->Zoom()));
}

void TfrPreviewForm::updateState()
{
    m_pageLabel->setText(PageText());
    m_zoomLabel->setText(ZoomText());
    const int page = m_preview->Page(), count = m_preview->AllPages();
    // Without pages, page and count are both 0, so the four paging actions and Print are all off;
    // on page 1 of 1 paging is off while Print stays on.
    ActionFirst->setEnabled(page > 1);
    ActionPrevious->setEnabled(page > 1);
    ActionNext->setEnabled(page < count);
    ActionLast->setEnabled(page < count);
    ActionPrint->setEnabled(count > 0);
}
