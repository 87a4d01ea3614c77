/*
 * Assembles the About box on TBaseDlg's client area: a logo pixmap painted in code, a scrolling
 * list of credit lines and a single close button. FormCreate moves the credits below the logo and
 * sizes the window from its frame. FormShow starts the scrolling, so the text only moves once the
 * box is shown.
 */
#include "kit/TfrmInfo.h"

#include "kit/TCorelButton.h"
#include "kit/TZubScrollText.h"
#include "kit/ZubCommon.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// The outer height the window gets once its frame is known.
constexpr int kOuterHeight = 280;
}

TfrmInfo::TfrmInfo(QWidget *owner) : TBaseDlg(owner)
{
    setWindowTitle(QStringLiteral("Info"));
    QWidget *area = ClientArea();
    area->setMinimumSize(253, 215);

    Image1 = new QLabel(area);
    Image1->setGeometry(16, 7, 219, 59);
    Image1->setScaledContents(true);
    // The logo is drawn at exactly the label's 219 x 59, so the scaled label shows it without
    // stretching.
    Image1->setPixmap(DrawLogo());

    JvScrollText1 = new TZubScrollText(area);
    JvScrollText1->setGeometry(31, 7, 191, 136);
    QFont small = JvScrollText1->font();
    small.setPixelSize(11);
    // An 11-pixel font; LineFont still shrinks any credit line that does not fit the 191-pixel
    // width.
    JvScrollText1->setFont(small);
    JvScrollText1->SetLines(CreditLines());

    btn2->SetCaption(QStringLiteral("Schließen"));
    btn2->SetModalResult(mrOk);
    // Only the middle button is used.
    btn1->hide();
    btn3->hide();

    resize(253, 338);
    Created();
}

QStringList TfrmInfo::CreditLines()
{
    return {
        QStringLiteral("(¯`·.¸¸.-> ® vividReelstacker ® <-.¸¸.·´¯)"),
        QString(),
        QStringLiteral("Version " REEL_VERSION),
        QString(),
        QStringLiteral("Betatester:"),
        QString(),
        QStringLiteral("- Hanna Feldkamp"),
        QStringLiteral("- Jonas Wiesner"),
    };
}

void TfrmInfo::FormCreate()
{
    TBaseDlg::FormCreate();
    // Moves the credits below the logo, which ends at y 66.
    JvScrollText1->move(JvScrollText1->x(), 75);
    // The frame is known once the window exists.
    create();
    // The client height is the outer height minus the frame's extra height; an extra height of 30
    // would give 250.
    resize(width(), kOuterHeight - FrameExtra().height());
}

void TfrmInfo::FormShow()
{
    TBaseDlg::FormShow();
    JvScrollText1->Start();
}

QPixmap TfrmInfo::DrawLogo()
{
    QPixmap logo(219, 59);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);

    // A strip of film behind the name.
    QLinearGradient band(0, 0, 0, 59);
    band.setColorAt(0, QColor(40, 44, 60));
    band.setColorAt(1, QColor(18, 20, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0.5, 0.5, 218, 58), 6, 6);
    p.setBrush(QColor(230, 232, 240));
    // Sprocket holes every 14 pixels from x 8 to 204 along the top and bottom edges, 15 to a row.
    for (int x = 8; x < 212; x += 14) {
        p.drawRoundedRect(QRectF(x, 4, 8, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(x, 49, 8, 6), 1.5, 1.5);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    const QString first = QStringLiteral("vivid");
    const QString second = QStringLiteral("Reelstacker");
    QFontMetricsF fm(font);
    const qreal total = fm.horizontalAdvance(first + second);
    // Text wider than 200 pixels shrinks in proportion; 250 pixels at size 24 gives scale 0.8 and
    // size 19, never below 8.
    const qreal scale = total > 200 ? 200 / total : 1.0;
    font.setPixelSize(qMax(8, int(24 * scale)));
    QFontMetricsF fitted(font);
    const qreal width = fitted.horizontalAdvance(first + second);
    // Both parts are measured together and centred as one word in the 219-pixel width.
    const qreal x = (219 - width) / 2;
    // Centres the glyphs vertically on the 29.5 midline by placing the baseline half of ascent
    // minus descent below it.
    const qreal baseline = 29.5 + (fitted.ascent() - fitted.descent()) / 2;

    p.setPen(Qt::NoPen);
    QPainterPath a;
    a.addText(x, baseline, font, first);
    p.setBrush(QColor(255, 186, 60));
    p.drawPath(a);
    QPainterPath b;
    // The second part starts where the first one ends, so the two read as one word in two colours.
    b.addText(x + fitted.horizontalAdvance(first), baseline, font, second);
    p.setBrush(QColor(235, 238, 248));
    p.drawPath(b);
    return logo;
}
