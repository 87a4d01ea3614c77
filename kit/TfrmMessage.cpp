/*
 * Implements the program's message box as a fixed-size dialog with an icon label, a word-wrapped
 * text label and four buttons whose modal results are -1 .. -4. Execute picks the icon and title
 * by kind and calls ShowMessageDialog. That runs PrepareMessage (captions, title, ArrangeButtons,
 * text geometry), centres the box and maps the result back to 1..4 or 0. ComputeLayout and
 * MeasureText are static and need no window. Keys reach handleKey both from the dialog and through
 * an event filter on the buttons and the check box.
 */
#include "kit/TfrmMessage.h"

#include "kit/ScreenFit.h"
#include "kit/TCorelButton.h"
#include "kit/TZubStringList.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

// The width at which the message text wraps when it is measured.
constexpr int kWrapWidth = 400;

const QStringList &captionTable()
{
    // Entries 0..3 are the titles for the four kinds; entries 4..14 are button captions, reached
    // by code + 4.
    static const QStringList table{
        QStringLiteral("Warnung"),     QStringLiteral("Fehler"),       QStringLiteral("Information"),
        QStringLiteral("Bestätigung"), QStringLiteral("&Ja"),          QStringLiteral("&Nein"),
        QStringLiteral("&OK"),         QStringLiteral("&Abbrechen"),   QStringLiteral("&Abbruch"),
        QStringLiteral("&Wiederholen"), QStringLiteral("&Ignorieren"), QStringLiteral("&Alle"),
        QStringLiteral("Nein für alle"), QStringLiteral("Ja für alle"), QStringLiteral("&Hilfe"),
    };
    return table;
}

// A line of 27 dashes with a CRLF, framing each part of the clipboard text.
const QString kRule = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");

} // namespace

TfrmMessage::TfrmMessage(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("frmMessage"));
    setSizeGripEnabled(false);

    Image1 = new QLabel(this);
    Image1->setGeometry(10, 10, 32, 32);

    btn1 = new TCorelButton(QStringLiteral("btn1"), this);
    btn2 = new TCorelButton(QStringLiteral("btn2"), this);
    btn3 = new TCorelButton(QStringLiteral("btn3"), this);
    btn4 = new TCorelButton(QStringLiteral("btn4"), this);
    m_buttons = {btn1, btn2, btn3, btn4};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i]->resize(75, 25);
        // Negative results keep button answers apart from QDialog's Accepted (1) and Rejected (0);
        // btn1 gets -1 and btn4 gets -4.
        m_buttons[i]->SetModalResult(-(i + 1));
        // Each button is filtered, so Escape and Ctrl+C reach handleKey even while a button has
        // the focus.
        m_buttons[i]->installEventFilter(this);
    }

    CheckBox1 = new QCheckBox(this);
    CheckBox1->hide();
    CheckBox1->installEventFilter(this);

    Captions = new TZubStringList(this);
    Captions->SetStrings(captionTable());

    TextLabel = new QLabel(this);
    TextLabel->setTextFormat(Qt::PlainText);
    TextLabel->setWordWrap(true);
    TextLabel->setGeometry(50, 10, 100, 13);

    setFixedSize(365, 134);
}

TfrmMessage::~TfrmMessage()
{
    // Clears the shared registration only when it still points to this box, so a box installed
    // later stays registered.
    if (frmMessageBox() == this)
        SetFrmMessageBox(nullptr);
}

int TfrmMessage::Execute(const QString &text, int kind, const QList<QVariant> &buttons)
{
    CheckBox1->hide();
    Image1->show();
    setIcon(kind);
    // For a kind outside 0..3, value() gives an empty title, matching the empty icon from setIcon.
    return ShowMessageDialog(text, Captions->Strings().value(kind), buttons);
}

void TfrmMessage::setIcon(int kind)
{
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                                   QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
    // Kinds outside 0..3 clear the picture; the label keeps its size and stays visible.
    if (kind < 0 || kind > 3) {
        Image1->clear();
        return;
    }
    Image1->setPixmap(style()->standardIcon(icons[kind], nullptr, this).pixmap(32, 32));
    Image1->resize(32, 32);
}

void TfrmMessage::PrepareMessage(const QString &text, const QString &title, const QList<QVariant> &buttons)
{
    // Specifiers past the fourth are ignored.
    const int n = qMin<int>(buttons.size(), 4);
    for (int i = 0; i < n; ++i) {
        const QVariant &button = buttons.at(i);
        // A string is used as the caption as it stands; anything else is read as a code, so code 2
        // picks entry 6 of Captions.
        if (button.typeId() == QMetaType::QString)
            m_buttons[i]->setText(button.toString());
        else
            m_buttons[i]->setText(Captions->Strings().value(button.toInt() + 4));
    }
    m_messageText = text;
    setWindowTitle(title);
    ArrangeButtons(n);
    TextLabel->setText(text);
    // The text starts 20 pixels right of the icon's width, at 52 for a 32-pixel icon, or at 20
    // when the icon is hidden.
    const int left = Image1->isHidden() ? 20 : Image1->width() + 20;
    TextLabel->setGeometry(left, 10, m_textRect.width(), m_textRect.height());
}

int TfrmMessage::ShowMessageDialog(const QString &text, const QString &title, const QList<QVariant> &buttons)
{
    PrepareMessage(text, title, buttons);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        CentreOver(this, screen->availableGeometry());
    const int result = exec();
    // Button results -1..-4 become 1..4; every other result becomes 0.
    return (result >= -4 && result <= -1) ? -result : 0;
}

QSize TfrmMessage::MeasureText(const QFontMetrics &metrics, const QString &text)
{
    // A zero-height rectangle with TextWordWrap gives the height the text needs when wrapped at
    // 400 pixels.
    const QRect r = metrics.boundingRect(QRect(0, 0, kWrapWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return r.size();
}

TMessageLayout TfrmMessage::ComputeLayout(const QSize &text, const QSize &icon, int count, const QSize &button)
{
    TMessageLayout l;
    // The width is the text (at least 300) plus 30 plus the icon, and the height is the taller of
    // text and icon plus 60. Text 200 x 13 with a 32 x 32 icon gives 362 x 92.
    l.client = QSize(qMax(text.width(), 300) + 30 + icon.width(), qMax(text.height(), icon.height()) + 35 + 25);
    const int c = l.client.width() / 2;
    const int b = button.width();
    // Buttons are centred on the middle with a 10-pixel gap between neighbours; at width 362 with
    // 75-pixel buttons, two sit at 101 and 186.
    switch (qBound(0, count, 4)) {
    case 1:
        l.buttonLefts = {c - b / 2};
        break;
    case 2:
        l.buttonLefts = {c - b - 5, c + 5};
        break;
    case 3: {
        const int middle = c - b / 2;
        l.buttonLefts = {middle - b - 10, middle, middle + b + 10};
        break;
    }
    case 4:
        l.buttonLefts = {c - 2 * b - 15, c - b - 5, c + 5, c + b + 15};
        break;
    default:
        break;
    }
    // The button row sits 10 pixels above the bottom edge.
    l.buttonTop = l.client.height() - button.height() - 10;
    return l;
}

void TfrmMessage::ArrangeButtons(int count)
{
    const QSize text = MeasureText(QFontMetrics(font()), m_messageText);
    m_textRect = QRect(QPoint(0, 0), text);
    // btn1's size stands for all four buttons.
    const TMessageLayout l = ComputeLayout(text, Image1->size(), count, btn1->size());
    setFixedSize(l.client);
    for (int i = 0; i < 4; ++i) {
        TCorelButton *b = m_buttons[i];
        b->setVisible(i < count);
        // buttonLefts holds only count entries, so hidden buttons beyond it keep their old place.
        if (i < l.buttonLefts.size())
            b->move(l.buttonLefts.at(i), l.buttonTop);
    }
}

QString TfrmMessage::GetClipboardText() const
{
    QString buttons;
    // Only shown buttons are listed, three spaces apart, and the '&' mnemonic markers are removed
    // afterwards.
    for (TCorelButton *b : m_buttons)
        if (!b->isHidden())
            buttons += b->text() + QStringLiteral("   ");
    buttons.remove(QLatin1Char('&'));
    return kRule + windowTitle() + QStringLiteral("\r\n") + kRule + TextLabel->text() + QStringLiteral("\r\n") + kRule
           + buttons + QStringLiteral("\r\n") + kRule;
}

void TfrmMessage::FormShow()
{
    btn1->setFocus(Qt::OtherFocusReason);
    btn1->SetDefault(true);
}

void TfrmMessage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs after Qt's own show handling, each time the box is shown.
    FormShow();
}

// Escape and the close box end the dialog with mrCancel instead of Rejected.
void TfrmMessage::reject() { done(mrCancel); }

bool TfrmMessage::handleKey(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return true;
    }
    // Copy fires on key release, for C or Insert, only when Control is the sole modifier.
    if (event->type() == QEvent::KeyRelease && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)
        && event->modifiers() == Qt::ControlModifier) {
        QGuiApplication::clipboard()->setText(GetClipboardText());
        return true;
    }
    return false;
}

void TfrmMessage::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void TfrmMessage::keyReleaseEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyReleaseEvent(event);
}

bool TfrmMessage::eventFilter(QObject *watched, QEvent *event)
{
    // The box sees the keys before its buttons do.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
