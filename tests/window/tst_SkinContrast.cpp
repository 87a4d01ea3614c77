// Text stays readable on a dark desktop: with a dark application palette
// (as a dark desktop theme gives it) the main window, the film card, the
// options dialog, the script window with the line numbers of its editors and
// every page of the help are drawn without a skin and in each shipped skin,
// and every text a user reads there must stand out from what lies behind it
// by the WCAG contrast of at least 4.5:1.
//
// The contrast is measured on the drawn pixels, not on the palette: each
// text is drawn once as it is and once emptied; the pixels that differ are
// the text's, and the same pixels of the empty drawing are its background.
#include "MainWindowFixture.h"

#include "core/AppDir.h"
#include "kit/THelpWindow.h"
#include "kit/TZubSpinEdit.h"
#include "retrieval/TfrmScripting.h"
#include "window/TSkinData.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"
#include "window/dialogs/TOptionsPages.h"
#include "window/dialogs/TfrmOptions.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEngine>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include <cmath>
#include <memory>

namespace {

constexpr double MinimumContrast = 4.5;

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between a text pixel and its background. A text
// that left no pixel (drawn in its background colour) scores 1. Antialiased
// edges are weaker than the strokes, so the strongest pixel is the text's
// own colour.
double textContrast(const QImage &withText, const QImage &without)
{
    double best = 1.0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb a = withText.pixel(x, y), b = without.pixel(x, y);
            if (a != b)
                best = std::max(best, contrast(a, b));
        }
    return best;
}

// A dark desktop palette (the colours of a common dark Qt theme).
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee);
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::Light, window.lighter(150));
        p.setColor(g, QPalette::Midlight, window.lighter(125));
        p.setColor(g, QPalette::Mid, window.darker(150));
        p.setColor(g, QPalette::Dark, window.darker(200));
        p.setColor(g, QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

struct Finding {
    QString where;
    double contrast;
};

// Collects the texts of windows that are shown; each text is measured where
// it stands in its window.
class ContrastSurvey
{
public:
    explicit ContrastSurvey(QString skin) : m_skin(std::move(skin)) {}

    // Every visible label, button and check box with a text, every group
    // box title and every line edit (with a sample text when empty).
    void Widgets(QWidget *window, const QString &where)
    {
        QApplication::processEvents();
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || w->width() <= 0 || w->height() <= 0)
                continue;
            if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().trimmed().isEmpty() && l->pixmap().isNull())
                measure(window, l, where, l->text(), [l](const QString &t) { l->setText(t); });
            else if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().trimmed().isEmpty() && drawsText(b))
                measure(window, b, where, b->text(), [b](const QString &t) { b->setText(t); });
            else if (auto *g = qobject_cast<QGroupBox *>(w); g && !g->title().isEmpty())
                measure(window, g, where, g->title(), [g](const QString &t) { g->setTitle(t); });
            else if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly() && isPlainEdit(e))
                lineEdit(window, e, where);
        }
    }

    // A line edit, also a disabled one: the film number is read there.
    void lineEdit(QWidget *window, QLineEdit *e, const QString &where)
    {
        const QString old = e->text();
        const QString sample = old.isEmpty() ? QStringLiteral("4711 Abc") : old;
        e->setText(sample);
        measure(window, e, where, sample, [e](const QString &t) { e->setText(t); });
        e->setText(old);
    }

    // The entries of a menu bar, each where it stands.
    void MenuBar(QWidget *window, QMenuBar *bar, const QString &where)
    {
        QApplication::processEvents();
        const QList<QAction *> actions = bar->actions();
        QList<QRect> places;
        QStringList texts;
        for (QAction *a : actions) {
            places << bar->actionGeometry(a);
            texts << a->text();
        }
        const QPoint origin = bar->mapTo(window, QPoint(0, 0));
        QList<QImage> with;
        for (const QRect &r : places)
            with << window->grab(r.translated(origin)).toImage();
        for (QAction *a : actions)
            a->setText(QString());
        for (int i = 0; i < actions.size(); ++i) {
            const QImage without = window->grab(places[i].translated(origin)).toImage();
            record(where + " Menü " + texts[i], textContrast(with[i], without));
        }
        for (int i = 0; i < actions.size(); ++i)
            actions[i]->setText(texts[i]);
    }

    // Tabs and header sections are drawn by the style from an option; they
    // are drawn here the same way, with and without their text.
    void TabBar(QTabBar *bar, const QString &where)
    {
        for (int i = 0; i < bar->count(); ++i) {
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = QRect(QPoint(0, 0), bar->tabRect(i).size());
            opt.shape = bar->shape();
            opt.text = bar->tabText(i);
            opt.row = 0;
            opt.position = QStyleOptionTab::Middle;
            if (i == bar->currentIndex())
                opt.state |= QStyle::State_Selected;
            record(where + " Reiter " + bar->tabText(i),
                   drawnContrast(bar, opt.rect.size(), [&](QPainter &p, bool text) {
                       QStyleOptionTab o = opt;
                       if (!text)
                           o.text.clear();
                       bar->style()->drawControl(QStyle::CE_TabBarTab, &o, &p, bar);
                   }));
        }
    }

    void Header(QHeaderView *header, const QString &where, const QString &title)
    {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = QRect(0, 0, 120, header->height() > 0 ? header->height() : 24);
        opt.section = 1;
        opt.position = QStyleOptionHeader::Middle;
        opt.orientation = Qt::Horizontal;
        opt.text = title;
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        record(where + " Spaltenkopf " + title, drawnContrast(header, opt.rect.size(), [&](QPainter &p, bool text) {
                   QStyleOptionHeader o = opt;
                   if (!text)
                       o.text.clear();
                   header->style()->drawControl(QStyle::CE_Header, &o, &p, header);
               }));
    }

    // The line numbers of a code editor: the margin with five lines and with
    // one; the numbers 2 to 5 are the difference.
    void EditorMargin(QsciScintilla *memo, const QString &where)
    {
        const QString old = memo->text();
        memo->setText(QStringLiteral("a\nb\nc\nd\ne"));
        QApplication::processEvents();
        const QRect margin(0, 0, memo->marginWidth(0), memo->viewport()->height());
        const QImage with = memo->viewport()->grab(margin).toImage();
        memo->setText(QStringLiteral("a"));
        QApplication::processEvents();
        const QImage without = memo->viewport()->grab(margin).toImage();
        memo->setText(old);
        record(where + " Zeilennummern", textContrast(with, without));
    }

    // Every page of the help as the help window shows it: each paragraph,
    // heading and table cell, and each link on its own.
    void HelpPages(THelpWindow &help, const QString &where)
    {
        QHelpEngine *engine = help.Engine();
        for (const QString &ns : engine->registeredDocumentations()) {
            for (const QUrl &page : engine->files(ns, QString(), QStringLiteral("html"))) {
                help.Browser->setSource(page);
                QApplication::processEvents();
                helpPage(help.Browser, where + ' ' + page.fileName());
            }
        }
    }

    QList<Finding> Failures() const { return m_failures; }
    int Measured() const { return m_measured; }

private:
    void helpPage(QTextBrowser *browser, const QString &where)
    {
        QTextDocument *doc = browser->document();
        const QPalette palette = browser->viewport()->palette();
        // The same document with every text, or only the links, in no colour.
        const auto emptied = [doc](bool linksOnly) {
            std::unique_ptr<QTextDocument> copy(doc->clone());
            copy->setTextWidth(doc->textWidth());
            QTextCharFormat none;
            none.setForeground(Qt::transparent);
            for (QTextBlock b = copy->begin(); b != copy->end(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    if (linksOnly && !f.charFormat().isAnchor())
                        continue;
                    QTextCursor c(copy.get());
                    c.setPosition(f.position());
                    c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                    c.mergeCharFormat(none);
                }
            return copy;
        };
        const auto render = [&palette](QTextDocument *d) {
            QImage image(d->size().toSize(), QImage::Format_RGB32);
            image.fill(palette.color(QPalette::Base));
            QPainter p(&image);
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette = palette;
            d->documentLayout()->draw(&p, context);
            return image;
        };
        const QImage with = render(doc);
        const auto noText = emptied(false);
        const auto noLinks = emptied(true);
        const QImage withoutText = render(noText.get());
        const QImage withoutLinks = render(noLinks.get());
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
            if (b.text().trimmed().isEmpty())
                continue;
            const QRect r = doc->documentLayout()->blockBoundingRect(b).toAlignedRect().intersected(with.rect());
            const QString kind = b.blockFormat().headingLevel() > 0 ? QStringLiteral("Überschrift")
                                 : QTextCursor(b).currentTable()    ? QStringLiteral("Tabelle")
                                                                    : QStringLiteral("Text");
            const QString text = '"' + b.text().left(30) + '"';
            record(where + ' ' + kind + ' ' + text, textContrast(with.copy(r), withoutText.copy(r)));
            bool link = false;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                link = link || it.fragment().charFormat().isAnchor();
            if (link)
                record(where + " Verweis in " + text, textContrast(with.copy(r), withoutLinks.copy(r)));
        }
    }

    // The edits inside combo and spin boxes take their text from their box
    // (a spin box puts its number back when it is emptied).
    static bool isPlainEdit(const QLineEdit *e)
    {
        const QWidget *box = e->parentWidget();
        return !qobject_cast<const QComboBox *>(box) && !qobject_cast<const QAbstractSpinBox *>(box)
               && !qobject_cast<const TZubSpinEdit *>(box);
    }

    static bool drawsText(const QAbstractButton *b)
    {
        if (auto *t = qobject_cast<const QToolButton *>(b))
            return t->toolButtonStyle() != Qt::ToolButtonIconOnly;
        return true;
    }

    void measure(QWidget *window, QWidget *w, const QString &where, const QString &text,
                 const std::function<void(const QString &)> &setText)
    {
        // Emptying the text without a layout pass keeps every other pixel
        // where it was.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const QImage with = window->grab(r).toImage();
        setText(QString());
        const QImage without = window->grab(r).toImage();
        setText(text);
        const QString name = w->objectName().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(w->objectName());
        record(where + " \"" + QString(text).remove('&').simplified() + '"' + name, textContrast(with, without));
    }

    double drawnContrast(QWidget *w, const QSize &size, const std::function<void(QPainter &, bool)> &draw)
    {
        // Behind a tab or a section lies the face of its bar.
        const QColor behind = w->palette().color(QPalette::Window);
        QImage with(size, QImage::Format_RGB32), without(size, QImage::Format_RGB32);
        for (auto [image, text] : {std::pair{&with, true}, std::pair{&without, false}}) {
            image->fill(behind);
            QPainter p(image);
            draw(p, text);
        }
        return textContrast(with, without);
    }

    void record(const QString &what, double c)
    {
        ++m_measured;
        if (c < MinimumContrast)
            m_failures.append({m_skin + ": " + what, c});
    }

    QString m_skin;
    QList<Finding> m_failures;
    int m_measured = 0;
};

std::string describe(const QList<Finding> &findings)
{
    std::string out;
    for (const Finding &f : findings)
        out += "\n  " + f.where.toStdString() + "  " + QString::number(f.contrast, 'f', 2).toStdString() + ":1";
    return out;
}

class SkinContrastTest : public MainWindowTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_desktop = QApplication::palette();
        QApplication::setPalette(darkPalette());
        // The shipped skins, where the program looks for them.
        QDir().mkpath(AppDir() + "Skins");
        const QString shipped = TestSupport::sourceDir() + "resources/Skins/";
        for (const QString &f : QDir(shipped).entryList({"*.skn"}, QDir::Files)) {
            QFile::remove(AppDir() + "Skins/" + f);
            QFile::copy(shipped + f, AppDir() + "Skins/" + f);
        }
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setPalette(m_desktop);
    }

    QPalette m_desktop;
};

} // namespace

TEST_P(SkinContrastTest, EveryTextStandsOutFromItsBackground)
{
    const QString skin = QString::fromLatin1(GetParam());
    TfrmMain *m = start(false);
    ASSERT_TRUE(m);
    Settings()->Skin = skin;
    m->show();
    m->resize(1000, 720);
    ASSERT_EQ(m->SkinData1->Active(), skin != TfrmOptions::NoSkin());
    ContrastSurvey survey(skin);

    // The list page: menus, tabs, totals line, column headers, search bar,
    // status line.
    m->pgcKartei->setCurrentIndex(0);
    survey.Widgets(m, "Hauptfenster");
    survey.MenuBar(m, m->menuBar(), "Hauptfenster");
    survey.TabBar(m->pgcKartei->tabBar(), "Hauptfenster");
    survey.Header(m->asgListe->horizontalHeader(), "Hauptfenster", QStringLiteral("Titel"));

    // The film card, each of its pages; the number box is disabled but
    // shows the film's number.
    m->pgcKartei->setCurrentIndex(1);
    TMovieFrame *card = m->MovieFrame;
    survey.TabBar(card->PageControl1->tabBar(), "Filmkarte");
    for (int page = 0; page < card->PageControl1->count(); ++page) {
        card->PageControl1->setCurrentIndex(page);
        survey.Widgets(m, "Filmkarte " + card->PageControl1->tabText(page));
    }
    ASSERT_FALSE(card->edtFilmnummer->isEnabled());
    survey.lineEdit(m, card->edtFilmnummer, "Filmkarte Nummer (gesperrt)");

    // The options dialog, each page with its headings.
    {
        TfrmOptions options(m);
        options.show();
        for (int page = -1; page < 8; ++page) {
            options.ShowPage(page);
            survey.Widgets(&options, QStringLiteral("Einstellungen Seite %1").arg(page + 1));
        }
        options.reject();
    }

    // The script window, and on its editor page the line numbers of the
    // code editor and of the page memo.
    {
        TfrmScripting scripting(m);
        scripting.show();
        survey.Widgets(&scripting, "Skriptfenster");
        scripting.ActionAnzeigeEditorExecute();
        scripting.tbxPage->show();
        survey.EditorMargin(scripting.memScript, "Skriptfenster Editor");
        survey.EditorMargin(scripting.memPage, "Skriptfenster Seitenansicht");
        scripting.reject();
    }

    // The help, on a copy of the collection the build makes (opening one
    // writes its search index beside it).
    {
        const QString dir = TestSupport::makeTempDir(QStringLiteral("help-") + GetParam()[0]);
        for (const char *f : {"vividReelstacker.qhc", "vividReelstacker.qch"})
            QFile::copy(QFileInfo(REEL_HELP_COLLECTION).path() + '/' + f, dir + f);
        THelpWindow help(dir + "vividReelstacker.qhc");
        ASSERT_TRUE(help.IsValid()) << help.ErrorText().toStdString();
        help.show();
        survey.HelpPages(help, "Hilfe");
    }

    EXPECT_GT(survey.Measured(), 100) << "the survey found the texts";
    EXPECT_TRUE(survey.Failures().isEmpty()) << describe(survey.Failures());
}

INSTANTIATE_TEST_SUITE_P(DarkDesktop, SkinContrastTest,
                         ::testing::Values("-- keins --", "mxskin24.skn", "Nachtblau.skn"),
                         [](const auto &info) {
                             const std::string s = info.param;
                             return s == "-- keins --" ? std::string("NoSkin") : s.substr(0, s.find('.'));
                         });
