#include "core/Cp1252.h"
#include "core/TFileManager.h"
#include "core/TSettings.h"
#include "exchange/HtmlColorTable.h"
#include "exchange/TfrmHtmlTemplate.h"

#include "ExportTestHelpers.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace TestSupport;
using ExportTest::DialogRecord;
using ExportTest::ScriptedDialog;

namespace {

class TemplateEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = SetSettings(std::make_unique<TSettings>());
        dir = makeTempDir(QStringLiteral("templates"));
        settings->Folders[3].Kind = fkRemember;
        settings->Folders[3].Path = dir;
        page = std::make_unique<TfrmHtmlTemplate>();
        page->SetMessageBox(&box);
        for (TFileManager *m : {page->FullTemplateManager, page->DetailTemplateManager}) {
            auto open = std::make_unique<ScriptedDialog>(QString(), &openRecord);
            openDialogs.append(open.get());
            m->SetOpenDialog(std::move(open));
            auto save = std::make_unique<ScriptedDialog>(QString(), &saveRecord);
            saveDialogs.append(save.get());
            m->SetSaveDialog(std::move(save));
        }
    }
    void TearDown() override
    {
        page.reset();
        SetSettings(nullptr);
    }
    void answerOpen(const QString &file)
    {
        for (ScriptedDialog *d : openDialogs)
            d->SetAnswer(file);
    }
    void answerSave(const QString &file)
    {
        for (ScriptedDialog *d : saveDialogs)
            d->SetAnswer(file);
    }

    TSettings *settings = nullptr;
    QString dir;
    std::unique_ptr<TfrmHtmlTemplate> page;
    ExportTest::RecordingBox box;
    QList<ScriptedDialog *> openDialogs, saveDialogs;
    DialogRecord openRecord, saveRecord;
};

TEST_F(TemplateEditorTest, StartsEmptyNewGivesNineWhiteRows)
{
    EXPECT_EQ(page->tsGesamt, page->pgcHTMLExport->currentWidget());
    EXPECT_EQ(0, page->ValueListEditorFull->rowCount());
    EXPECT_EQ(0, page->ValueListEditorDetail->rowCount());
    EXPECT_TRUE(page->amGesamt->text().isEmpty());

    page->amGesamt->setText(QStringLiteral("alt"));
    EXPECT_TRUE(page->FullTemplateManager->Modified());
    EXPECT_FALSE(page->DetailTemplateManager->Modified());
    box.answer = 2; // "&Nein": drop the changes
    page->ActionFileNewExecute();
    EXPECT_EQ(1, box.texts.size()); // the save question
    EXPECT_TRUE(page->amGesamt->text().isEmpty());
    EXPECT_FALSE(page->FullTemplateManager->Modified());
    EXPECT_EQ(HtmlTemplateFile::DefaultRows(), page->ValueListEditorFull->Rows());
    EXPECT_EQ(0, page->ValueListEditorDetail->rowCount());
}

TEST_F(TemplateEditorTest, SaveAndOpenRoundTrip)
{
    page->ActionFileNewExecute();
    page->ValueListEditorFull->SetValue(2, QStringLiteral("#102030"));
    page->amGesamt->setText(QStringLiteral("<html>\n<body>Größe $$FILMEGESAMT</body>\n</html>"));
    const QString file = dir + QStringLiteral("Gesamt.html");
    answerSave(file);
    page->ActionFileSaveAsExecute();
    EXPECT_EQ(dir, saveRecord.initialDir);
    EXPECT_EQ(QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm"), saveRecord.filter);
    EXPECT_EQ(QStringLiteral("html"), saveRecord.defaultExt);
    EXPECT_FALSE(page->FullTemplateManager->Modified());
    EXPECT_EQ(file, page->FullTemplateManager->FileName());
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith("$$COLOR_ANFANG\r\n$$COLOR1=#FFFFFF\r\n$$COLOR2=#FFFFFF\r\n$$COLOR3=#102030\r\n"));
    EXPECT_TRUE(bytes.endsWith(Cp1252::encode(
        QStringLiteral("$$COLOR_ENDE\r\n<html>\r\n<body>Größe $$FILMEGESAMT</body>\r\n</html>\r\n"))));

    // Opened into the detail page.
    page->pgcHTMLExport->setCurrentWidget(page->tsDetail);
    answerOpen(file);
    page->ActionFileOpenExecute();
    EXPECT_EQ(QStringLiteral("<html>\r\n<body>Größe $$FILMEGESAMT</body>\r\n</html>"), page->amDetail->text());
    EXPECT_EQ(QStringLiteral("#102030"), page->ValueListEditorDetail->Value(2));
    EXPECT_EQ(9, page->ValueListEditorDetail->rowCount());
    // Filling the editor is no edit.
    EXPECT_FALSE(page->DetailTemplateManager->Modified());
    EXPECT_EQ(file, page->DetailTemplateManager->FileName());
    EXPECT_TRUE(page->amGesamt->text().startsWith(QStringLiteral("<html>")));
    EXPECT_EQ(QDir(dir).absolutePath(), settings->Folders[3].Path);

    // Save writes back to the file without a dialog.
    page->amDetail->setText(QStringLiteral("neu"));
    EXPECT_TRUE(page->DetailTemplateManager->Modified());
    const int runs = saveRecord.runs;
    page->ActionFileSaveExecute();
    EXPECT_EQ(runs, saveRecord.runs);
    EXPECT_TRUE(readFile(file).endsWith("$$COLOR_ENDE\r\nneu\r\n"));
    EXPECT_TRUE(box.texts.isEmpty());
}

// A template the program wrote comes out of the editor as it went in, byte
// for byte, however often it is opened and saved: final empty lines,
// trailing blanks and tabs included.
TEST_F(TemplateEditorTest, OpenAndSaveKeepsTheFileByteForByte)
{
    QByteArray head = "$$COLOR_ANFANG\r\n";
    for (int i = 1; i <= 9; ++i)
        head += "$$COLOR" + QByteArray::number(i) + (i == 4 ? "=Navy\r\n" : "=#FFFFFF\r\n");
    head += "$$COLOR_ENDE\r\n";
    const struct {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"no empty line at the end", "<html>\r\n</html>\r\n"},
        {"one empty line at the end", "<html>\r\n</html>\r\n\r\n"},
        {"three empty lines at the end", "<html>\r\n</html>\r\n\r\n\r\n\r\n"},
        {"blank last lines", "<p>\t$$FILM_TITEL  \r\n  \r\n\t\r\n"},
        {"empty lines inside", "<ul>\r\n\r\n\r\n$$FILM_ANFANG<li>\r\n$$FILM_ENDE\r\n</ul>\r\n"},
        {"umlauts", "Gr\xF6\xDF" "e \x80\r\n\r\n"},
        {"only the colour block", ""},
    };
    const QString file = dir + QStringLiteral("Vorlage.html");
    for (const auto &c : cases) {
        const QByteArray bytes = head + c.body;
        writeFile(file, bytes);
        for (int pass = 1; pass <= 3; ++pass) {
            page->FullTemplateManager->Open(file);
            page->ActionFileSaveExecute();
            EXPECT_EQ(bytes, readFile(file)) << c.what << ", pass " << pass;
        }
    }
    EXPECT_TRUE(box.texts.isEmpty());
}

// A template written by a Linux editor (UTF-8) opens with its umlauts; the
// Windows-1252 one beside it reads the same.
TEST_F(TemplateEditorTest, Utf8AndWindows1252TemplatesOpenAlike)
{
    const QString text = QStringLiteral("<h1>Gr\u00f6\u00dfe \u20ac</h1>");
    const QByteArray body = QByteArray("$$COLOR_ANFANG\r\n$$COLOR1=Red\r\n$$COLOR_ENDE\r\n");
    const QString utf8 = dir + QStringLiteral("utf8.html"), ansi = dir + QStringLiteral("ansi.html");
    writeFile(utf8, body + text.toUtf8() + "\n");
    writeFile(ansi, body + Cp1252::encode(text) + "\r\n");
    for (const QString &file : {utf8, ansi}) {
        page->FullTemplateManager->Open(file);
        EXPECT_EQ(text, page->amGesamt->text()) << file.toStdString();
        EXPECT_EQ(QStringLiteral("Red"), page->ValueListEditorFull->Value(0)) << file.toStdString();
    }
}

TEST_F(TemplateEditorTest, UnreadableFileIsReportedAndGivesANewTemplate)
{
    page->amGesamt->setText(QStringLiteral("alt"));
    page->FullTemplateManager->SetModified(false);
    answerOpen(dir + QStringLiteral("fehlt.html"));
    page->ActionFileOpenExecute();
    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(1, box.kinds.first());
    EXPECT_TRUE(box.texts.first().contains(QStringLiteral("kann nicht geladen werden")));
    EXPECT_TRUE(page->amGesamt->text().isEmpty());
    EXPECT_TRUE(page->FullTemplateManager->FileName().isEmpty());
    EXPECT_EQ(HtmlTemplateFile::DefaultRows(), page->ValueListEditorFull->Rows());
}

TEST_F(TemplateEditorTest, UnwritableFileIsReportedAndStaysModified)
{
    page->ActionFileNewExecute();
    page->amGesamt->setText(QStringLiteral("<p>wichtig</p>"));
    answerSave(dir + QStringLiteral("kein/Ordner.html"));
    page->ActionFileSaveAsExecute();
    ASSERT_EQ(1, box.texts.size());
    EXPECT_TRUE(box.texts.first().contains(QStringLiteral("kann nicht gespeichert werden")));
    EXPECT_TRUE(page->FullTemplateManager->Modified());
    EXPECT_EQ(QStringLiteral("<p>wichtig</p>"), page->amGesamt->text());
}

TEST_F(TemplateEditorTest, SavingTextTheFileCannotHoldAsksFirst)
{
    page->ActionFileNewExecute();
    page->amGesamt->setText(QString::fromUtf8("<p>Größe</p>\n<p>Москва</p>"));
    const QString file = dir + QStringLiteral("Gesamt.html");
    answerSave(file);
    box.answer = 2;
    page->ActionFileSaveAsExecute();
    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(3, box.kinds.first());
    // The colour block takes the first eleven lines of the file.
    EXPECT_TRUE(box.texts.first().contains(QStringLiteral("\r\nZeile 13\r\n"))) << box.texts.first().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(page->FullTemplateManager->Modified());

    box.answer = 1;
    page->ActionFileSaveAsExecute();
    EXPECT_TRUE(readFile(file).endsWith("<p>Gr\xF6\xDF" "e</p>\r\n<p>??????</p>\r\n"));
    EXPECT_FALSE(page->FullTemplateManager->Modified());
}

TEST_F(TemplateEditorTest, PlaceholderBox)
{
    const QStringList entries = TfrmHtmlTemplate::PlaceholderEntries();
    EXPECT_EQ(entries, [&] {
        QStringList shown;
        for (int i = 0; i < page->cbPlatzhalter->count(); ++i)
            shown << page->cbPlatzhalter->itemText(i);
        return shown;
    }());
    EXPECT_EQ(QStringLiteral("Platzhalter setzen"), entries.first());
    EXPECT_EQ(QStringLiteral("$$FILM_COVERDATEINAME"), entries.last());
    EXPECT_EQ(2 + 9 + 1 + 14 + 1 + 2 + 50 + 2, entries.size());
    EXPECT_EQ(entries.indexOf(QStringLiteral("$$FILM_SPRACHE")) + 1, entries.indexOf(QStringLiteral("$$FILM_LAENGE")));
    EXPECT_EQ(entries.indexOf(QStringLiteral("$$FILM_UNTERTITEL")) + 1,
              entries.indexOf(QStringLiteral("$$FILM_SPRACHEN")));

    page->amGesamt->setText(QStringLiteral("<p></p>"));
    page->amGesamt->setCursorPosition(0, 3);
    const int titel = int(entries.indexOf(QStringLiteral("$$FILM_TITEL")));
    page->cbPlatzhalter->setCurrentIndex(titel);
    page->cbPlatzhalterChange(titel);
    EXPECT_EQ(QStringLiteral("<p>$$FILM_TITEL</p>"), page->amGesamt->text());
    EXPECT_EQ(0, page->cbPlatzhalter->currentIndex());
    // The caret stands after the inserted text.
    page->cbPlatzhalterChange(int(entries.indexOf(QStringLiteral("$$COLOR1"))));
    EXPECT_EQ(QStringLiteral("<p>$$FILM_TITEL$$COLOR1</p>"), page->amGesamt->text());

    for (const QString &entry : {QStringLiteral("--- Detail-Bereich"), QStringLiteral("Platzhalter setzen")}) {
        const int index = int(entries.indexOf(entry));
        page->cbPlatzhalter->setCurrentIndex(index);
        page->cbPlatzhalterChange(index);
        EXPECT_EQ(QStringLiteral("<p>$$FILM_TITEL$$COLOR1</p>"), page->amGesamt->text());
        EXPECT_EQ(0, page->cbPlatzhalter->currentIndex());
    }
}

TEST_F(TemplateEditorTest, Find)
{
    page->pgcHTMLExport->setCurrentWidget(page->tsDetail);
    page->amDetail->setText(QStringLiteral("Film film\r\nfilmreif FILM"));
    page->amDetail->setCursorPosition(0, 0);
    page->FindText->setText(QStringLiteral("film"));
    ASSERT_TRUE(page->FindDialog1Find());
    EXPECT_EQ(QStringLiteral("Film"), page->amDetail->selectedText());
    page->FindMatchCase->setChecked(true);
    ASSERT_TRUE(page->FindDialog1Find());
    int l1, i1, l2, i2;
    page->amDetail->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(0, l1);
    EXPECT_EQ(5, i1);
    page->FindMatchCase->setChecked(false);
    page->FindWholeWord->setChecked(true);
    ASSERT_TRUE(page->FindDialog1Find()); // "filmreif" is no whole word
    page->amDetail->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(1, l1);
    EXPECT_EQ(9, i1);
    EXPECT_FALSE(page->FindDialog1Find()); // no further hit: the selection stays
    EXPECT_EQ(QStringLiteral("FILM"), page->amDetail->selectedText());
    // Backwards from the selection.
    page->findChildren<QRadioButton *>().first()->setChecked(true);
    ASSERT_TRUE(page->FindDialog1Find());
    page->amDetail->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(0, l1);
    EXPECT_EQ(5, i1);
}

TEST_F(TemplateEditorTest, ColourButton)
{
    page->ActionFileNewExecute();
    QColor offered;
    QColor chosen = Qt::white;
    bool confirm = true;
    page->ColorPicker = [&](QColor &c) {
        offered = c;
        c = chosen;
        return confirm;
    };
    page->ValueListEditorFull->SetValue(0, QStringLiteral("#FF8000"));
    page->ValueListEditorFullEditButtonClick(0);
    EXPECT_EQ(QColor(255, 128, 0), offered);
    EXPECT_EQ(QStringLiteral("White"), page->ValueListEditorFull->Value(0));
    chosen = QColor(1, 2, 3);
    page->ValueListEditorFullEditButtonClick(0);
    EXPECT_EQ(QStringLiteral("#010203"), page->ValueListEditorFull->Value(0));
    confirm = false;
    chosen = Qt::black;
    page->ValueListEditorFullEditButtonClick(0);
    EXPECT_EQ(QStringLiteral("#010203"), page->ValueListEditorFull->Value(0));

    // A value that is no colour is reported and stays.
    page->DetailTemplateManager->New();
    page->ValueListEditorDetail->SetValue(4, QStringLiteral("Hellblau"));
    confirm = true;
    page->ValueListEditorDetailEditButtonClick(4);
    EXPECT_EQ(QStringLiteral("Hellblau"), page->ValueListEditorDetail->Value(4));
    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(1, box.kinds.first());
}

TEST_F(TemplateEditorTest, ColourPanelsShowAndHideTogether)
{
    page->show();
    EXPECT_TRUE(page->tbxColorSetupFull->isVisible());
    page->ActionColorShowHide->trigger();
    EXPECT_TRUE(page->tbxColorSetupFull->isHidden());
    EXPECT_TRUE(page->tbxColorSetupDetail->isHidden());
    // Also from the detail page.
    page->pgcHTMLExport->setCurrentWidget(page->tsDetail);
    page->ActionColorShowHideExecute();
    EXPECT_FALSE(page->tbxColorSetupFull->isHidden());
    EXPECT_FALSE(page->tbxColorSetupDetail->isHidden());
}

}
