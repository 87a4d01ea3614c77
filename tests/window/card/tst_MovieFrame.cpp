/*
 * Tests TMovieFrame, the film card, and ShortDate, the dd.MM.yyyy date helper it uses. The tests
 * check which controls, labels and pages the card builds. They check how LoadFromMovie and
 * StoreToMovie move every field between a TMovie and the controls, including line breaks, dates,
 * integer boxes and a failing film number. The rest covers manual numbering and its colours, the
 * digit filter on some number boxes, the panelEntered signal on focus, the tab order and the cover
 * button bindings. Most tests use a fresh frame; the focus and tab tests show it and wait for
 * activation so that real focus events arrive.
 */
#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "core/EConvertError.h"
#include "window/card/ShortDate.h"
#include "window/card/TMovieFrame.h"
#include "window/card/TNoDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString today()
{
    // Today's date in the dd.MM.yyyy form the film's date fields hold.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// A film with a distinct value in every field the card shows.
void fillEveryField(TMovie &m)
{
    // Integer fields get 1000 plus the field index and text fields get umlauts and ß, so every
    // field holds a distinct value and mixing up two fields shows.
    for (int i = 0; i < FieldCount; ++i) {
        if (IsIntegerField(i))
            m.SetField(i, QString::number(1000 + i));
        else
            m.SetField(i, QStringLiteral("Wert %1 äöü ß").arg(i));
    }
    // Then some fields get values that test a rule: a negative year, valid dates, a memo with \r\n
    // and an empty line, one with bare \n, a codec not in any list, a genre in the fixed list, and
    // a title with spaces that must not be trimmed.
    m.SetField(fieldJahr, QStringLiteral("-1"));
    m.SetField(fieldStand, QStringLiteral("05.03.2004"));
    m.SetField(fieldVerliehenSeit, QStringLiteral("17.08.2010"));
    m.SetField(fieldInhalt, QStringLiteral("Zeile 1\r\nZeile 2\r\n\r\nZeile 4"));
    m.SetField(fieldDarsteller, QStringLiteral("A\nB")); // line feeds only
    m.SetField(fieldCodec, QStringLiteral("kein Listeneintrag"));
    m.SetField(fieldGenre, QStringLiteral("Western"));
    m.SetField(fieldTitel, QStringLiteral("  Titel mit Rand  "));
}

} // namespace

TEST(MovieFrame, ControlsCarryTheirNamesLabelsAndPages)
{
    TMovieFrame f;
    const char *names[] = {
        "pnlTitel", "edtFilmnummer", "cbManuell", "bbtNeueNummer", "edtTitel", "edtOriginalTitel",
        "edtAlternativTitel", "edtMedienLabel", "cbSchonGesehen", "cbStatus", "dtpStand",
        "cbAusleiher", "dpeVerliehenSeit", "Panel5", "imgCover", "BitBtn1", "BitBtn2", "BitBtn3",
        "BitBtn4", "PageControl1", "pnlFilminfos", "edtLaenge", "edtFSK", "cbGenre", "edtRegie",
        "edtLand", "edtJahr", "memDarsteller", "memInhalt", "memKommentar", "edtRating",
        "pnlFilmdatei", "edtDisks", "cbCodec", "edtGroesse", "cbBildQualitaet", "cbTonQualitaet",
        "edtAufloesung", "cbSprache", "memInfo", "cbMedienTyp", "pnlDVDInfos", "edtUntertitel",
        "edtSprachen", "edtBildformate", "edtTonformate", "memExtras", "edtCase", "edtRegioncode",
        "edtEAN", "pnlSerInfos", "edtSerientitel", "edtStaffelnummer", "edtEpisodentitel",
        "edtEpisodennummer", "pnlExInfos", "edtTerminKino", "edtTerminVerkauf",
        "edtTerminVerleih", "edtDrehbuch", "edtKamera", "edtStudio", "edtVerleih", "edtMusik",
        "edtWebsite"};
    // Controls are looked up by object name.
    for (const char *name : names)
        EXPECT_NE(f.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;

    QStringList labels;
    for (QLabel *l : f.findChildren<QLabel *>())
        labels << l->text();
    // Label texts are compared after UTF-8 decoding, so umlauts and the embedded line feed must
    // match exactly.
    for (const char *text :
         {"Nummer", "Titel", "orig. Titel", "alt. Titel", "Medienlabel", "schon gesehen?",
          "Status:", "Stand:", "Verliehen an:", "Verliehen seit:", "Länge", "FSK", "Genre:",
          "Regie", "Land", "Jahr", "Darsteller", "Filminhalt", "Filmkritik /\nKommentar:",
          "Bewertung", "/ 10", "Disks", "Codec", "Größe", "MB", "Bild-Qualität", "Ton-Qualität",
          "Auflösung", "Sprache", "Info", "Medientyp", "Untertitel", "Sprachen", "Bildformate",
          "Tonformate", "Extras", "Case", "RegionCode", "EAN", "Serientitel", "Staffelnr",
          "Episodentitel", "Episodennr", "Termin (Kino)", "Termin (Verkauf)", "Termin (Verleih)",
          "Drehbuch", "Kamera", "Studio", "Verleih", "Musik", "Website"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    ASSERT_EQ(f.PageControl1->count(), 5);
    const QStringList pages = {"Filminfos", "Filmdatei", "DVD Infos", "Serieninfos",
                               "erweiterte Infos"};
    const QWidget *panels[] = {f.pnlFilminfos, f.pnlFilmdatei, f.pnlDVDInfos, f.pnlSerInfos,
                               f.pnlExInfos};
    // Each tab's text and the panel it shows must pair up in this order.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.PageControl1->tabText(i), pages[i]);
        EXPECT_EQ(f.PageControl1->widget(i), panels[i]);
    }
    EXPECT_EQ(f.BitBtn1->text(), "Importieren");
    EXPECT_EQ(f.BitBtn2->text(), "Verlinken");
    EXPECT_EQ(f.BitBtn3->text(), "Speichern als");
    EXPECT_EQ(f.BitBtn4->text(), QString::fromUtf8("Löschen"));
    EXPECT_EQ(f.cbManuell->text(), "manuell");

    // The seen box offers nein and ja; the genre box has 19 fixed entries.
    ASSERT_EQ(f.cbSchonGesehen->count(), 2);
    EXPECT_EQ(f.cbSchonGesehen->itemText(0), "nein");
    EXPECT_EQ(f.cbSchonGesehen->itemText(1), "ja");
    ASSERT_EQ(f.cbGenre->count(), 19);
    EXPECT_EQ(f.cbGenre->itemText(0), "Abenteuer");
    EXPECT_EQ(f.cbGenre->itemText(7), QString::fromUtf8("Komödie"));
    EXPECT_EQ(f.cbGenre->itemText(18), "Sonstige");

    const QComboBox *lists[] = {f.cbCodec, f.cbBildQualitaet, f.cbTonQualitaet, f.cbSprache,
                                f.cbMedienTyp, f.cbStatus, f.cbAusleiher};
    // DropDownCombo maps each list index to its box in this order and returns nullptr for index 7.
    for (int i = 0; i < ListCount; ++i)
        EXPECT_EQ(f.DropDownCombo(i), lists[i]);
    EXPECT_EQ(f.DropDownCombo(7), nullptr);
    // Every combo box on the card, the fixed ones included, allows free text.
    for (QComboBox *c : f.findChildren<QComboBox *>())
        EXPECT_TRUE(c->isEditable()) << c->objectName().toStdString();
}

TEST(MovieFrame, LoadAndStoreRoundTripEveryField)
{
    TMovie source;
    fillEveryField(source);
    TMovieFrame f;
    f.LoadFromMovie(source);

    // The year -1 is shown as typed, not clamped or hidden.
    EXPECT_EQ(f.edtJahr->text(), "-1");
    EXPECT_EQ(f.cbCodec->currentText(), "kein Listeneintrag");
    EXPECT_EQ(f.cbGenre->currentText(), "Western");
    // The memo shows bare line feeds in place of \r\n.
    EXPECT_EQ(f.memInhalt->toPlainText(), "Zeile 1\nZeile 2\n\nZeile 4");
    EXPECT_EQ(f.dtpStand->date(), QDate(2004, 3, 5));
    EXPECT_EQ(f.dpeVerliehenSeit->date(), QDate(2010, 8, 17));

    TMovie target;
    target.SetCoverVorhanden(QStringLiteral("ja"));
    target.PictureFile = QStringLiteral("cover.jpg");
    target.Picture = QByteArray("bytes");
    f.StoreToMovie(&target);
    // Every field except the cover flag must come back unchanged. This also requires the unedited
    // Darsteller memo to keep its bare line feeds, while the next test shows that an edited memo
    // is written with \r\n.
    for (int i = 0; i < FieldCount; ++i) {
        if (i == fieldCoverVorhanden)
            continue;
        if (IsIntegerField(i))
            EXPECT_EQ(target.GetIntField(i), source.GetIntField(i)) << FieldNames()[i].toStdString();
        else
            EXPECT_EQ(target.GetField(i), source.GetField(i)) << FieldNames()[i].toStdString();
    }
    // The cover belongs to the cover commands, not to the card.
    EXPECT_EQ(target.CoverVorhanden(), "ja");
    EXPECT_EQ(target.PictureFile, "cover.jpg");
    EXPECT_EQ(target.Picture, QByteArray("bytes"));

    // Loading another film replaces every control, also with empty texts.
    TMovie empty;
    // Loading an empty film must clear values left from the previous one.
    f.LoadFromMovie(empty);
    EXPECT_TRUE(f.edtTitel->text().isEmpty());
    EXPECT_TRUE(f.cbCodec->currentText().isEmpty());
    EXPECT_TRUE(f.memInhalt->toPlainText().isEmpty());
}

TEST(MovieFrame, EditedMemoIsStoredWithWindowsLineBreaks)
{
    TMovie m;
    m.SetInhalt(QStringLiteral("eins\ndrei"));
    TMovieFrame f;
    f.LoadFromMovie(m);
    f.memInhalt->setPlainText(QStringLiteral("eins\nzwei\ndrei"));
    f.StoreToMovie(&m);
    // After editing, every line break is written as \r\n, although the loaded text used bare line
    // feeds.
    EXPECT_EQ(m.Inhalt(), "eins\r\nzwei\r\ndrei");
}

TEST(MovieFrame, NewFilmShowsZerosTodayAndNoDate)
{
    TMovie fresh;
    TMovieFrame f;
    f.LoadFromMovie(fresh);
    // Zero integer fields show as 0, not as empty boxes.
    for (QLineEdit *e : {f.edtJahr, f.edtGroesse, f.edtDisks, f.edtFSK, f.edtStaffelnummer,
                         f.edtEpisodennummer, f.edtRegioncode, f.edtFilmnummer})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(f.dtpStand->date(), QDate::currentDate());
    // A film without a loan date shows a blank loan box, not a date.
    EXPECT_TRUE(f.dpeVerliehenSeit->IsNoDate());
    EXPECT_EQ(f.dpeVerliehenSeit->text().trimmed(), QString());

    f.StoreToMovie(&fresh);
    EXPECT_EQ(fresh.Stand(), today());
    // No loan date is stored as 30.12.1899.
    EXPECT_EQ(fresh.VerliehenSeit(), "30.12.1899");
}

TEST(MovieFrame, DateRules)
{
    struct Case {
        const char *stand;
        QString expectStand;
        const char *lent;
        QString expectLent;
    };
    // An empty or invalid Stand becomes today; an invalid loan date becomes 30.12.1899. 1.2.03 is
    // read as 1 February 2003 and written zero-padded. A stored 30.12.1899 stays no date, while
    // 02.01.1900 and the leap day 29.02.2024 are kept as real dates.
    const Case cases[] = {
        {"", today(), "", "30.12.1899"},
        {"31.02.2005", today(), "31.02.2005", "30.12.1899"},
        {"kein Datum", today(), "heute", "30.12.1899"},
        {"1.2.03", "01.02.2003", "1.2.03", "01.02.2003"},
        {"24.12.1999", "24.12.1999", "30.12.1899", "30.12.1899"},
        {"29.02.2024", "29.02.2024", "02.01.1900", "02.01.1900"},
    };
    for (const Case &c : cases) {
        TMovie m;
        m.SetStand(QString::fromUtf8(c.stand));
        m.SetVerliehenSeit(QString::fromUtf8(c.lent));
        TMovieFrame f;
        f.LoadFromMovie(m);
        f.StoreToMovie(&m);
        EXPECT_EQ(m.Stand(), c.expectStand) << c.stand;
        EXPECT_EQ(m.VerliehenSeit(), c.expectLent) << c.lent;
    }
}

TEST(MovieFrame, ClearingTheLoanDateGivesNoDate)
{
    TMovieFrame f;
    f.dpeVerliehenSeit->setDate(QDate(2020, 5, 1));
    f.dpeVerliehenSeit->selectAll();
    // Selecting all and pressing Delete empties the loan box, which turns it into no date.
    QTest::keyClick(f.dpeVerliehenSeit, Qt::Key_Delete);
    EXPECT_TRUE(f.dpeVerliehenSeit->IsNoDate());
    // Stepping from no date starts at today, not at the last day of 1899.
    f.dpeVerliehenSeit->stepBy(1);
    EXPECT_EQ(f.dpeVerliehenSeit->date(), QDate::currentDate());
    f.dpeVerliehenSeit->stepBy(1);
    EXPECT_EQ(f.dpeVerliehenSeit->date(), QDate::currentDate().addDays(1));
}

TEST(MovieFrame, IntegerBoxesStoreZeroForNonNumbers)
{
    TMovie m;
    m.Jahr = 1999;
    m.Disks = 2;
    m.RegionCode = 2;
    TMovieFrame f;
    f.LoadFromMovie(m);
    // Empty text, abc and 2b all store 0; -3 is a valid integer and is kept.
    f.edtJahr->clear();
    f.edtDisks->setText(QStringLiteral("abc"));
    f.edtRegioncode->setText(QStringLiteral("2b"));
    f.edtStaffelnummer->setText(QStringLiteral("-3"));
    f.StoreToMovie(&m);
    EXPECT_EQ(m.Jahr, 0);
    EXPECT_EQ(m.Disks, 0);
    EXPECT_EQ(m.RegionCode, 0);
    EXPECT_EQ(m.Staffelnummer, -3);
}

TEST(MovieFrame, BadNumberThrowsAndStoresNothing)
{
    TMovie m;
    m.Nummer = 7;
    m.SetTitel(QStringLiteral("alt"));
    TMovieFrame f;
    f.LoadFromMovie(m);
    f.edtTitel->setText(QStringLiteral("neu"));
    // Empty text, letters and a decimal number are all rejected for the film number.
    for (const char *bad : {"", "12a", "1.5"}) {
        f.edtFilmnummer->setText(QString::fromUtf8(bad));
        EXPECT_THROW(f.StoreToMovie(&m), EConvertError) << bad;
        // The exception must come before anything is written: neither the number nor the new title
        // reaches the film.
        EXPECT_EQ(m.Nummer, 7);
        EXPECT_EQ(m.Titel(), "alt");
    }
    // No film: nothing happens, whatever the card holds.
    EXPECT_NO_THROW(f.StoreToMovie(nullptr));
}

TEST(MovieFrame, ManualNumberMode)
{
    TMovieFrame f;
    const QColor window(Qt::white), face(200, 190, 180);
    // Without manual mode the number box is disabled, and the face colour is set as its disabled
    // base colour.
    f.ApplyNumberBoxColors(window, face);
    EXPECT_FALSE(f.edtFilmnummer->isEnabled());
    EXPECT_EQ(f.edtFilmnummer->palette().color(QPalette::Disabled, QPalette::Base), face);

    TMovie m;
    m.Nummer = 5;
    f.LoadFromMovie(m);
    // Checking manual enables the box, with the window colour as its active base colour.
    f.cbManuell->setChecked(true);
    EXPECT_TRUE(f.edtFilmnummer->isEnabled());
    EXPECT_EQ(f.edtFilmnummer->palette().color(QPalette::Active, QPalette::Base), window);
    f.edtFilmnummer->setText(QStringLiteral("12"));

    // Leaving manual mode keeps the typed number; it is taken unchecked.
    f.cbManuell->setChecked(false);
    EXPECT_FALSE(f.edtFilmnummer->isEnabled());
    EXPECT_EQ(f.edtFilmnummer->text(), "12");
    EXPECT_EQ(f.edtFilmnummer->palette().color(QPalette::Disabled, QPalette::Base), face);
    // The typed 12 is stored although manual mode is off again, so the unchecked box is read as it
    // stands.
    f.StoreToMovie(&m);
    EXPECT_EQ(m.Nummer, 12);

    // A new skin recolours the box for its present state.
    const QColor skinFace(10, 20, 30);
    // Applying new colours updates the disabled base colour at once, since the box is currently
    // disabled.
    f.ApplyNumberBoxColors(window, skinFace);
    EXPECT_EQ(f.edtFilmnummer->palette().color(QPalette::Disabled, QPalette::Base), skinFace);
}

TEST(MovieFrame, NewNumberButtonAsksAndTakesTheAnswer)
{
    TMovieFrame f;
    QSignalSpy asked(&f, &TMovieFrame::newNumberRequested);
    // Answering the request with 42 sets the number and ends manual mode, which disables the box
    // again.
    QObject::connect(&f, &TMovieFrame::newNumberRequested, &f, [&f] { f.ApplyNewNumber(42); });
    f.cbManuell->setChecked(true);
    f.bbtNeueNummer->click();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(f.edtFilmnummer->text(), "42");
    EXPECT_FALSE(f.cbManuell->isChecked());
    EXPECT_FALSE(f.edtFilmnummer->isEnabled());
}

TEST(MovieFrame, DigitFilterOnNumberSizeAndAgeRating)
{
    TMovieFrame f;
    f.cbManuell->setChecked(true);
    f.show();
    // Without the filter the same keys paste (so the checks below mean something).
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(f.edtLand, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(f.edtLand->text(), "99");
    for (QLineEdit *e : {f.edtFilmnummer, f.edtGroesse, f.edtFSK}) {
        e->clear();
        // Only digits get through: 1a2 -x3. becomes 123.
        QTest::keyClicks(e, QStringLiteral("1a2 -x3."));
        EXPECT_EQ(e->text(), "123") << e->objectName().toStdString();
        // Editing keys still work: Backspace gives 12, then Delete at the start gives 2.
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "12");
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_Delete);
        EXPECT_EQ(e->text(), "2");
        // Copy, cut and paste shortcuts are typed control characters: dropped.
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        // With everything selected, a working paste would give 99 and a cut would empty the box;
        // both are dropped and 2 remains.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(e->text(), "2");
        // Text that arrives another way is not filtered.
        e->setText(QStringLiteral("x7"));
        EXPECT_EQ(e->text(), "x7");
    }
    // These number boxes have no filter, and 1a stays as typed.
    for (QLineEdit *e : {f.edtDisks, f.edtJahr, f.edtStaffelnummer, f.edtEpisodennummer,
                         f.edtRegioncode, f.edtRating}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a"));
        EXPECT_EQ(e->text(), "1a") << e->objectName().toStdString();
    }
}

TEST(MovieFrame, FocusEnteringAPanelMarksIt)
{
    TMovieFrame f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QSignalSpy entered(&f, &TMovieFrame::panelEntered);
    // Processing events delivers the focus change before the signal count is read.
    const auto focus = [](QWidget *w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    };
    // The QFrame argument of the most recent panelEntered emission.
    const auto last = [&entered] { return entered.last().at(0).value<QFrame *>(); };

    // The focus starts in the cover area, which emits nothing; clearing the spy drops anything
    // from showing the window.
    focus(f.BitBtn1); // the cover area does not mark
    entered.clear();
    focus(f.edtTitel);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(last(), f.pnlTitel);
    // cbStatus is in the same panel as edtTitel, so it does not emit again.
    focus(f.cbStatus); // within the same panel: no new entry
    EXPECT_EQ(entered.count(), 1);
    focus(f.memInhalt);
    ASSERT_EQ(entered.count(), 2);
    EXPECT_EQ(last(), f.pnlFilminfos);
    focus(f.BitBtn2);
    EXPECT_EQ(entered.count(), 2);

    const std::pair<int, QWidget *> pages[] = {{1, f.cbCodec}, {2, f.edtEAN},
                                              {3, f.edtSerientitel}, {4, f.edtWebsite}};
    QFrame *panels[] = {f.pnlFilmdatei, f.pnlDVDInfos, f.pnlSerInfos, f.pnlExInfos};
    // Each round first moves the focus to a cover button outside the panels, then switches the
    // page and focuses a field on it; each page's panel is reported, which brings the total to 6.
    for (int i = 0; i < 4; ++i) {
        focus(f.BitBtn3);
        f.PageControl1->setCurrentIndex(pages[i].first);
        focus(pages[i].second);
        EXPECT_EQ(last(), panels[i]);
    }
    EXPECT_EQ(entered.count(), 6);

    // Focus coming back with the window is no entry.
    emit qApp->focusChanged(nullptr, f.edtWebsite);
    EXPECT_EQ(entered.count(), 6);

    // A click into the title box is enough; nothing needs to be typed.
    focus(f.BitBtn1);
    // A mouse click moves the focus from the cover button into the title box and marks the title
    // panel without any typing.
    QTest::mouseClick(f.edtTitel, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(entered.count(), 7);
    EXPECT_EQ(last(), f.pnlTitel);
}

TEST(MovieFrame, TabWalksTheVisibleFieldsInScreenOrder)
{
    TMovieFrame f;
    // The size keeps every expected stop visible, which the loop asserts at each step.
    f.resize(1000, 640);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Manual mode enables the number box, so it can take the focus as the first stop.
    f.cbManuell->setChecked(true);
    f.edtFilmnummer->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The left column top to bottom, row by row from left to right, then
    // the cover buttons, then the page.
    const QList<QWidget *> expected = {
        f.edtFilmnummer, f.bbtNeueNummer,  f.cbManuell, f.edtTitel,    f.edtOriginalTitel, f.edtAlternativTitel,
        f.edtMedienLabel, f.cbSchonGesehen, f.cbStatus,  f.dtpStand,    f.cbAusleiher,      f.dpeVerliehenSeit,
        f.BitBtn1,        f.BitBtn2,        f.BitBtn3,   f.BitBtn4,     f.PageControl1->tabBar(),
        f.edtLaenge,      f.edtFSK,         f.cbGenre,   f.edtJahr,     f.edtRegie,         f.edtLand,
        f.memDarsteller,  f.memInhalt,      f.memKommentar, f.edtRating};
    QList<QWidget *> walked;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        // A combo box or date edit has the focus through its inner edit.
        while (w && !expected.contains(w) && w != &f)
            w = w->parentWidget();
        walked << w;
        ASSERT_TRUE(QApplication::focusWidget()->isVisible()) << "stop " << i << " cannot be seen";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Each stop is compared with the expected order, and the message names both widgets when they
    // differ.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(walked.value(i), expected[i]) << "stop " << i << ": " << walked.value(i)->objectName().toStdString()
                                                << " instead of " << expected[i]->objectName().toStdString();
}

TEST(MovieFrame, CoverClickAndCoverActions)
{
    TMovieFrame f;
    QSignalSpy clicked(&f, &TMovieFrame::coverClicked);
    // The cover label is given a size so the click lands on it.
    f.imgCover->setGeometry(0, 0, 50, 50);
    f.show();
    QTest::mouseClick(f.imgCover, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    QAction import, link, saveAs, remove;
    QSignalSpy imported(&import, &QAction::triggered);
    QSignalSpy removed(&remove, &QAction::triggered);
    // Each cover button triggers its bound action; disabling the action also disables its button,
    // so the click triggers nothing.
    f.BindCoverActions(&import, &link, &saveAs, &remove);
    f.BitBtn1->click();
    EXPECT_EQ(imported.count(), 1);
    remove.setEnabled(false);
    EXPECT_FALSE(f.BitBtn4->isEnabled());
    f.BitBtn4->click();
    EXPECT_EQ(removed.count(), 0);
}

TEST(ShortDate, ReadsAndWritesTheShortDateFormat)
{
    // 30.12.1899 is the no-date value the card stores.
    EXPECT_EQ(ShortDate::Parse(QStringLiteral("30.12.1899")), QDate(1899, 12, 30));
    EXPECT_EQ(ShortDate::Parse(QStringLiteral(" 7.6.1985 ")), QDate(1985, 6, 7));
    // Two-digit years from 50 go to 1900s and below 50 to 2000s: 50 gives 1950, 49 gives 2049.
    EXPECT_EQ(ShortDate::Parse(QStringLiteral("1.1.50")), QDate(1950, 1, 1));
    EXPECT_EQ(ShortDate::Parse(QStringLiteral("1.1.49")), QDate(2049, 1, 1));
    // Without a year, the current year is used.
    EXPECT_EQ(ShortDate::Parse(QStringLiteral("3.4")), QDate(QDate::currentDate().year(), 4, 3));
    // A three-digit year, other separators, letters, day 32, month 13, a fourth part and a minus
    // sign all give an invalid date.
    for (const char *bad : {"", "1.2.345", "1/2/2003", "a.b.c", "32.1.2000", "1.13.2000",
                            "1.2.2003.4", "-1.2.2003"})
        EXPECT_FALSE(ShortDate::Parse(QString::fromUtf8(bad)).isValid()) << bad;
    // Day and month are padded to two digits.
    EXPECT_EQ(ShortDate::Format(QDate(2003, 2, 1)), "01.02.2003");
}
