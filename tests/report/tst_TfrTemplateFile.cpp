/*
 * Round-trip and refusal tests for the template file that TfrReport writes with SaveToData or
 * SaveToFile and reads with LoadFromData or LoadFromFile. makeFullReport builds a template
 * touching every attribute, and expectSameReport walks pages, bands and objects in order. For each
 * object it calls expectSameView, which compares the fields common to all views and then those of
 * the memo, shape or picture kind. LoadCount hooks OnReportLoaded, and the tests expect one
 * notification per load whether it succeeds, is refused or throws. Refusals reach a FakeErrorBox;
 * files that cannot be opened or saved throw a TfrError.
 */
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/TfrError.h"
#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "report/TfrShapeView.h"
#include "report/TfrTemplateFile.h"
#include "report/TfrTextTemplate.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Alternates opaque red with half-transparent blue, so a round trip that lost alpha or moved
// pixels changes the image. For example (0,0) gives (0+0)%2 = 0, so blue at alpha 128, and (1,0)
// gives 1, so red.
QImage checkerImage()
{
    QImage img(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::red) : QColor(0, 0, 255, 128));
    return img;
}

// A template that uses every attribute the format knows.
void makeFullReport(TfrReport &r)
{
    // Cleared first so the template holds only what is built here.
    r.Clear();
    // Entries without a leading space act as categories and spaced ones as their variables, as
    // VariableCategories reads them further down; the non-ASCII entry checks that text survives
    // UTF-8.
    r.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Nummer"),
                              QStringLiteral(" Cover vorhanden"), QStringLiteral("Zweite"), QStringLiteral(" Größe")};
    TfrPage *p = r.AddPage();
    // Differs from the 210 × 297 portrait default in both size and orientation, so a lost
    // attribute would show as a difference after loading.
    p->PaperSize = QSizeF(148, 210);
    p->PageOrientation = TfrPage::Orientation::Landscape;
    // Fractional margins check that decimals survive being written as text and parsed back.
    p->Margins = QMarginsF(5, 6.5, 7, 8.25);
    TfrBand *title = p->AddBand(TfrBandType::ReportTitle, 20.5);
    // Leading blanks, an empty line, XML special characters with a tab, and non-ASCII text each
    // exercise an escaping or whitespace rule of the writer.
    auto *m = ReportFixtures::addMemo(title, 1.5, 2, 80, 10,
                                      {QStringLiteral("  führende Blanks"), QString(), QStringLiteral("<&\"'>\tTab"),
                                       QStringLiteral("[Titel] – €")});
    m->Name = QStringLiteral("Überschrift");
    m->Font.setFamily(QStringLiteral("DejaVu Serif"));
    m->Font.setPointSizeF(14.5);
    m->Font.setBold(true);
    m->Font.setItalic(true);
    m->Font.setUnderline(true);
    m->Font.setStrikeOut(true);
    m->TextColor = QColor(10, 20, 30);
    m->HorzAlign = TfrMemoView::HAlign::Justify;
    m->VertAlign = TfrMemoView::VAlign::Bottom;
    m->WordWrap = false;
    m->Stretched = true;
    m->FrameSides = TfrFrame::Left | TfrFrame::Bottom;
    m->FrameWidth = 0.5;
    m->FrameColor = QColor(200, 0, 0);
    // A fill with alpha 100 checks that colours keep their alpha channel.
    m->FillColor = QColor(255, 255, 0, 100);

    TfrBand *data = p->AddBand(TfrBandType::MasterData, 30);
    data->ReprintOnNewPage = true;
    auto pic = std::make_unique<TfrPictureView>();
    pic->Name = QStringLiteral("Bild");
    pic->Rect = QRectF(0, 0, 25, 30);
    pic->Memo = QStringList{QStringLiteral("[Cover]")};
    pic->ScaleMode = TfrPictureView::Scale::Center;
    pic->Picture = checkerImage();
    data->AddObject(std::move(pic));
    // A picture with no name, text or image: its null image must still be null after loading, as
    // expectSameView compares.
    auto empty = std::make_unique<TfrPictureView>();
    empty->ScaleMode = TfrPictureView::Scale::Stretch;
    data->AddObject(std::move(empty));
    auto line = std::make_unique<TfrLineView>();
    line->Rect = QRectF(0, 29, 100, 0);
    line->FrameWidth = 1;
    data->AddObject(std::move(line));
    // A second page holding only a summary band checks that pages after the first are kept with
    // their bands.
    r.AddPage()->AddBand(TfrBandType::ReportSummary, 4);
}

void expectSameView(const TfrView *a, const TfrView *b)
{
    // ASSERT returns from this helper on a kind mismatch, so the static_casts below only run when
    // both views are of the same kind.
    ASSERT_EQ(a->Kind(), b->Kind());
    EXPECT_EQ(a->Name, b->Name);
    EXPECT_EQ(a->Rect, b->Rect);
    EXPECT_EQ(a->Memo, b->Memo);
    EXPECT_EQ(a->FrameSides, b->FrameSides);
    EXPECT_DOUBLE_EQ(a->FrameWidth, b->FrameWidth);
    EXPECT_EQ(a->FrameColor, b->FrameColor);
    EXPECT_EQ(a->FillColor, b->FillColor);
    if (a->Kind() == TfrViewKind::Memo) {
        auto *ma = static_cast<const TfrMemoView *>(a);
        auto *mb = static_cast<const TfrMemoView *>(b);
        EXPECT_EQ(ma->Font.family(), mb->Font.family());
        EXPECT_DOUBLE_EQ(ma->Font.pointSizeF(), mb->Font.pointSizeF());
        EXPECT_EQ(ma->Font.bold(), mb->Font.bold());
        EXPECT_EQ(ma->Font.italic(), mb->Font.italic());
        EXPECT_EQ(ma->Font.underline(), mb->Font.underline());
        EXPECT_EQ(ma->Font.strikeOut(), mb->Font.strikeOut());
        EXPECT_EQ(ma->TextColor, mb->TextColor);
        EXPECT_EQ(ma->HorzAlign, mb->HorzAlign);
        EXPECT_EQ(ma->VertAlign, mb->VertAlign);
        EXPECT_EQ(ma->WordWrap, mb->WordWrap);
        EXPECT_EQ(ma->Stretched, mb->Stretched);
        // Format fields are compared even for templates that never set them, so their defaults
        // must round-trip too.
        EXPECT_EQ(ma->DisplayFormat, mb->DisplayFormat);
        EXPECT_EQ(ma->FormatDecimals, mb->FormatDecimals);
        EXPECT_EQ(ma->FormatThousands, mb->FormatThousands);
        EXPECT_EQ(ma->FormatDate, mb->FormatDate);
    }
    if (a->Kind() == TfrViewKind::Shape) {
        auto *sa = static_cast<const TfrShapeView *>(a);
        auto *sb = static_cast<const TfrShapeView *>(b);
        EXPECT_EQ(sa->ShapeType, sb->ShapeType);
        EXPECT_DOUBLE_EQ(sa->CornerRadius, sb->CornerRadius);
    }
    if (a->Kind() == TfrViewKind::Picture) {
        auto *pa = static_cast<const TfrPictureView *>(a);
        auto *pb = static_cast<const TfrPictureView *>(b);
        EXPECT_EQ(pa->ScaleMode, pb->ScaleMode);
        // Null state is compared first; pixels are compared only when an image is present.
        EXPECT_EQ(pa->Picture.isNull(), pb->Picture.isNull());
        if (!pa->Picture.isNull()) {
            // Both sides are converted to ARGB32 so the comparison checks pixels, whatever format
            // each loaded or built image holds.
            EXPECT_EQ(pa->Picture.convertToFormat(QImage::Format_ARGB32),
                      pb->Picture.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

void expectSameReport(const TfrReport &a, const TfrReport &b)
{
    EXPECT_EQ(a.Variables, b.Variables);
    // ASSERT on the counts before the loops keeps the indexes valid for both reports.
    ASSERT_EQ(a.PageCount(), b.PageCount());
    for (int i = 0; i < a.PageCount(); ++i) {
        const TfrPage *pa = a.Page(i), *pb = b.Page(i);
        EXPECT_EQ(pa->PaperSize, pb->PaperSize);
        EXPECT_EQ(pa->PageOrientation, pb->PageOrientation);
        EXPECT_EQ(pa->Margins, pb->Margins);
        ASSERT_EQ(pa->BandCount(), pb->BandCount());
        for (int j = 0; j < pa->BandCount(); ++j) {
            const TfrBand *ba = pa->Band(j), *bb = pb->Band(j);
            EXPECT_EQ(ba->Type, bb->Type);
            EXPECT_DOUBLE_EQ(ba->Height, bb->Height);
            EXPECT_EQ(ba->ReprintOnNewPage, bb->ReprintOnNewPage);
            EXPECT_EQ(ba->Condition, bb->Condition);
            EXPECT_EQ(ba->StartNewPage, bb->StartNewPage);
            EXPECT_EQ(ba->KeepTogether, bb->KeepTogether);
            ASSERT_EQ(ba->ObjectCount(), bb->ObjectCount());
            for (int k = 0; k < ba->ObjectCount(); ++k)
                expectSameView(ba->Object(k), bb->Object(k));
        }
    }
}

struct LoadCount {
    int loads = 0;
    // The lambda captures this, so the LoadCount must outlive every load of the hooked report.
    void hook(TfrReport &r) { r.OnReportLoaded = [this](TfrReport *) { ++loads; }; }
};

} // namespace

TEST(TfrTemplateFile, FileRoundTripKeepsEveryAttribute)
{
    TfrReport written;
    makeFullReport(written);
    // makeTempDir's result is joined directly with the file name, so it ends with a separator; the
    // chopped(1) further down depends on that.
    const QString file = TestSupport::makeTempDir(QStringLiteral("frf")) + QStringLiteral("Liste.frf");
    written.SaveToFile(file);

    TfrReport read;
    FakeErrorBox box;
    read.SetErrorBox(&box);
    LoadCount count;
    count.hook(read);
    EXPECT_TRUE(read.LoadFromFile(file));
    // If the box got a message, it is printed to explain the failure.
    EXPECT_TRUE(box.Messages.isEmpty()) << box.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count.loads, 1);
    expectSameReport(written, read);
    // Writing what was read gives the same bytes: nothing drifts.
    EXPECT_EQ(read.SaveToData(), written.SaveToData());
}

TEST(TfrTemplateFile, IsUtf8XmlWithAVersionAttribute)
{
    TfrReport r;
    makeFullReport(r);
    const QByteArray data = r.SaveToData();
    EXPECT_TRUE(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Version 1 because this template has no group bands, shapes or display formats.
    EXPECT_TRUE(data.contains("<ReelReport version=\"1\">"));
    EXPECT_TRUE(data.contains(QStringLiteral("Größe").toUtf8()));
}

TEST(TfrTemplateFile, DefaultPageIsA4PortraitAndEmptyReportRoundTrips)
{
    TfrReport r;
    TfrPage *p = r.AddPage();
    EXPECT_EQ(p->PaperSize, QSizeF(210, 297));
    EXPECT_EQ(p->PageOrientation, TfrPage::Orientation::Portrait);
    TfrReport back;
    EXPECT_TRUE(back.LoadFromData(r.SaveToData()));
    expectSameReport(r, back);

    // A report with no pages at all also writes a file that loads back to zero pages.
    TfrReport none;
    TfrReport none2;
    EXPECT_TRUE(none2.LoadFromData(none.SaveToData()));
    EXPECT_EQ(none2.PageCount(), 0);
}

TEST(TfrTemplateFile, LoadingReplacesTheVariablesAndNotifiesAfterwards)
{
    TfrReport source;
    ReportFixtures::makeListReport(source);
    source.Variables = QStringList{QStringLiteral("Alt"), QStringLiteral(" Eins")};
    const QByteArray data = source.SaveToData();

    TfrReport r;
    r.Variables = QStringList{QStringLiteral("Vorher"), QStringLiteral(" X"), QStringLiteral(" Y")};
    QStringList seenInHook;
    // The hook sees the file's variables, proving the earlier three were replaced before
    // notifying, and what the hook assigns is what the report keeps.
    r.OnReportLoaded = [&](TfrReport *sender) {
        EXPECT_EQ(sender, &r);
        seenInHook = sender->Variables;
        // The host replaces the list at the end of every load.
        sender->Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Nummer")};
    };
    EXPECT_TRUE(r.LoadFromData(data));
    EXPECT_EQ(seenInHook, source.Variables);
    EXPECT_EQ(r.Variables, (QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Nummer")}));
    EXPECT_EQ(r.PageCount(), 1);
}

TEST(TfrTemplateFile, DamagedFilesAreRefusedWithAGermanMessage)
{
    struct Case {
        const char *what;
        QByteArray data;
        const char *expect;
    };
    // Each case gives the input bytes and a fragment that must appear in the one message shown.
    const Case cases[] = {
        {"empty", QByteArray(), "keine lesbare Berichtsvorlage"},
        {"binary", QByteArray("\x00\x01\x02\xff garbage", 12), "keine lesbare Berichtsvorlage"},
        {"truncated", QByteArray("<?xml version=\"1.0\"?><ReelReport version=\"1\"><Page>"), "keine lesbare"},
        {"other root", QByteArray("<Report version=\"1\"/>"), "keine Berichtsvorlage"},
        {"no version", QByteArray("<ReelReport/>"), "keine gültige Formatversion"},
        {"bad version", QByteArray("<ReelReport version=\"eins\"/>"), "keine gültige Formatversion"},
        {"newer version", QByteArray("<ReelReport version=\"3\"/>"), "neuere Formatversion 3"},
        {"unknown band", QByteArray("<ReelReport version=\"1\"><Page><Band type=\"Detail\"/></Page></ReelReport>"),
         "Ungültiger Wert \"Detail\" für \"type\""},
        {"bad number",
         QByteArray("<ReelReport version=\"1\"><Page><Band type=\"MasterData\" height=\"x\"/></Page></ReelReport>"),
         "\"height\""},
        {"negative size",
         QByteArray("<ReelReport version=\"1\"><Page><Band type=\"MasterData\"><Memo width=\"-3\"/></Band></Page>"
                    "</ReelReport>"),
         "\"width\""},
        {"endless paper", QByteArray("<ReelReport version=\"1\"><Page paperHeight=\"1e300\"/></ReelReport>"),
         "\"paperHeight\""},
        {"not a number", QByteArray("<ReelReport version=\"1\"><Page paperWidth=\"nan\"/></ReelReport>"),
         "\"paperWidth\""},
        {"margins", QByteArray("<ReelReport version=\"1\"><Page paperWidth=\"20\" marginLeft=\"15\" marginRight=\"5\"/>"
                               "</ReelReport>"),
         "Seitenränder"},
        {"bad colour",
         QByteArray("<ReelReport version=\"1\"><Page><Band type=\"PageHeader\"><Line frameColor=\"grün\"/></Band>"
                    "</Page></ReelReport>"),
         "\"frameColor\""},
        {"bad picture",
         QByteArray("<ReelReport version=\"1\"><Page><Band type=\"MasterData\"><Picture name=\"P\"><Image>aGFsbG8="
                    "</Image></Picture></Band></Page></ReelReport>"),
         "Bild des Objekts \"P\""},
        {"bad base64",
         QByteArray("<ReelReport version=\"1\"><Page><Band type=\"MasterData\"><Picture name=\"P\"><Image>**"
                    "</Image></Picture></Band></Page></ReelReport>"),
         "beschädigt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfrReport r;
        ReportFixtures::makeListReport(r);
        // A refused load must leave this list as well as the pages untouched, checked through the
        // saved bytes.
        r.Variables = QStringList{QStringLiteral("Bleibt")};
        const QByteArray before = r.SaveToData();
        FakeErrorBox box;
        r.SetErrorBox(&box);
        LoadCount count;
        count.hook(r);
        EXPECT_FALSE(r.LoadFromData(c.data, QStringLiteral("kaputt.frf")));
        // The notification comes even when the load is refused.
        EXPECT_EQ(count.loads, 1);
        ASSERT_EQ(box.Messages.size(), 1);
        // Every refusal starts with the same sentence naming the file passed to LoadFromData.
        EXPECT_TRUE(box.Messages[0].startsWith(QStringLiteral("Die Berichtsvorlage \"kaputt.frf\" kann nicht geladen werden: ")))
            << box.Messages[0].toStdString();
        EXPECT_TRUE(box.Messages[0].contains(QString::fromUtf8(c.expect))) << box.Messages[0].toStdString();
        // The report keeps what it held.
        EXPECT_EQ(r.SaveToData(), before);
    }
}

TEST(TfrTemplateFile, UnknownElementsAndAttributesOfTheSameVersionAreIgnored)
{
    // Unknown root and page attributes, an unknown element beside the pages, one inside a band and
    // one between two Text entries.
    const QByteArray data("<ReelReport version=\"1\" future=\"x\"><Extra/><Page paperWidth=\"100\" shade=\"1\">"
                          "<Band type=\"MasterData\" height=\"7\"><Gauge/><Memo x=\"1\" glow=\"9\"><Text value=\"a\"/>"
                          "<Note/><Text value=\"b\"/></Memo></Band></Page></ReelReport>");
    TfrReport r;
    FakeErrorBox box;
    r.SetErrorBox(&box);
    ASSERT_TRUE(r.LoadFromData(data));
    ASSERT_EQ(r.PageCount(), 1);
    EXPECT_DOUBLE_EQ(r.Page(0)->PaperSize.width(), 100);
    const TfrBand *b = r.Page(0)->Band(0);
    ASSERT_EQ(b->ObjectCount(), 1);
    // The Note between the two Text entries is skipped, and both texts stay in file order.
    EXPECT_EQ(b->Object(0)->Memo, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(TfrTemplateFile, AFileThatCannotBeOpenedThrowsAndStillNotifies)
{
    TfrReport r;
    LoadCount count;
    count.hook(r);
    // The folder is created but the file inside it is not.
    const QString missing = TestSupport::makeTempDir(QStringLiteral("missing")) + QStringLiteral("fehlt.frf");
    try {
        r.LoadFromFile(missing);
        // FAIL returns from the test, so reaching it means LoadFromFile did not throw.
        FAIL() << "no error";
    } catch (const TfrError &e) {
        EXPECT_EQ(e.Message().toStdString(),
                  QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Die Datei existiert nicht.")
                      .arg(missing)
                      .toStdString());
    }
    // The hook still ran once even though loading threw.
    EXPECT_EQ(count.loads, 1);
}

// Each failure names its cause in German, never in the system's English.
TEST(TfrTemplateFile, FilesThatCannotBeOpenedOrSavedGiveAGermanCause)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("nowrite"));
    const struct {
        const char *what;
        bool save;
        QString name;
        QString message;
    } rows[] = {
        {"missing file", false, dir + QStringLiteral("fehlt.frf"),
         QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Die Datei existiert nicht.")},
        {"a folder", false, dir, QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Der Name bezeichnet einen Ordner.")},
        {"missing folder", true, dir + QStringLiteral("gibtsnicht/x.frf"),
         QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: Der Ordner existiert nicht.")},
        {"onto a folder", true, dir.chopped(1),
         QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: Der Name bezeichnet einen Ordner.")},
    };
    for (const auto &row : rows) {
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        ReportFixtures::makeListReport(r);
        try {
            if (row.save)
                r.SaveToFile(row.name);
            else
                r.LoadFromFile(row.name);
            // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining rows.
            ADD_FAILURE() << row.what << ": no error";
        } catch (const TfrError &e) {
            EXPECT_EQ(e.Message().toStdString(), row.message.arg(row.name).toStdString()) << row.what;
        }
    }
}

TEST(TfrTemplateFile, ObjectModelCanBeEdited)
{
    TfrReport r;
    ReportFixtures::makeListReport(r);
    TfrPage *p = r.Page(0);
    TfrBand *data = p->FindBand(TfrBandType::MasterData);
    ASSERT_NE(data, nullptr);
    auto *second = ReportFixtures::addMemo(data, 60, 0, 20, 5, {QStringLiteral("[Jahr]")});
    EXPECT_EQ(data->ObjectCount(), 2);
    EXPECT_EQ(data->IndexOf(second), 1);
    // Moves the added memo from the end to the front; the fixture memo named Titel becomes index
    // 1.
    data->MoveObject(1, 0);
    EXPECT_EQ(data->Object(0), second);
    EXPECT_EQ(data->FindObject(QStringLiteral("Titel")), data->Object(1));
    auto taken = data->TakeObject(0);
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(data->ObjectCount(), 1);
    // An index past the end gives a null pointer rather than throwing.
    EXPECT_EQ(data->TakeObject(5), nullptr);
    data->MoveObject(0, 3); // out of range: nothing happens
    EXPECT_EQ(data->ObjectCount(), 1);

    // Moves the first band, the page header, to position 2, so the fixture page has at least three
    // bands.
    p->MoveBand(0, 2);
    EXPECT_EQ(p->Band(2)->Type, TfrBandType::PageHeader);
    p->RemoveBand(2);
    EXPECT_EQ(p->FindBand(TfrBandType::PageHeader), nullptr);

    // A copied page is independent of the original.
    TfrPage copy(*p);
    // Changing the copy's memo text must leave the original's first object unchanged.
    copy.Band(0)->Object(0)->Memo = QStringList{QStringLiteral("anders")};
    EXPECT_EQ(p->Band(0)->Object(0)->Memo, QStringList{QStringLiteral("[Titel]")});
}

TEST(TfrTemplateFile, CharactersXmlCannotHoldAreLeftOutSoTheFileStaysReadable)
{
    TfrReport r;
    TfrBand *band = r.AddPage()->AddBand(TfrBandType::MasterData, 5);
    // The literal is split after \x01 and \x0B because a hex escape would otherwise take the
    // following b or c as more hex digits. The expected result drops \x01, \x0B, U+FFFE and the
    // lone surrogate U+D800. Tab, carriage return and the emoji, written as a valid surrogate
    // pair, are kept.
    ReportFixtures::addMemo(band, 0, 0, 10, 5,
                            {QStringLiteral("a\x01" "b\x0B" "c\tX\rY"), QString(QChar(0xFFFE)) + QStringLiteral("z"),
                             QString(QChar(0xD800)) + QStringLiteral("y") + QString::fromUtf8("😀")});
    // The same filtering applies to variables: the control character is dropped and the leading
    // space kept.
    r.Variables = QStringList{QStringLiteral(" Feld\x02")};
    TfrReport back;
    FakeErrorBox box;
    back.SetErrorBox(&box);
    ASSERT_TRUE(back.LoadFromData(r.SaveToData())) << box.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(back.Page(0)->Band(0)->Object(0)->Memo,
              (QStringList{QStringLiteral("abc\tX\rY"), QStringLiteral("z"), QStringLiteral("y") + QString::fromUtf8("😀")}));
    EXPECT_EQ(back.Variables, QStringList{QStringLiteral(" Feld")});
}

TEST(TfrTemplateFile, WrittenFormatIsStable)
{
    TfrReport r;
    r.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Nummer")};
    TfrPage *p = r.AddPage();
    TfrBand *band = p->AddBand(TfrBandType::PageFooter, 8);
    auto line = std::make_unique<TfrLineView>();
    line->Rect = QRectF(0, 1, 190, 0);
    band->AddObject(std::move(line));
    // Indentation of one space per level, attribute order and every default value are fixed byte
    // for byte here, so changing any of them changes the saved files.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ReelReport version=\"1\">\n"
        " <Variables>\n"
        "  <Variable value=\"Movie-Felder\"/>\n"
        "  <Variable value=\" Nummer\"/>\n"
        " </Variables>\n"
        " <Page paperWidth=\"210\" paperHeight=\"297\" orientation=\"portrait\" marginLeft=\"10\" marginTop=\"10\" "
        "marginRight=\"10\" marginBottom=\"10\">\n"
        "  <Band type=\"PageFooter\" height=\"8\" reprint=\"0\">\n"
        "   <Line x=\"0\" y=\"1\" width=\"190\" height=\"0\" frameSides=\"15\" frameWidth=\"0.2\" "
        "frameColor=\"#ff000000\" fill=\"#00000000\"/>\n"
        "  </Band>\n"
        " </Page>\n"
        "</ReelReport>\n";
    EXPECT_EQ(r.SaveToData(), expected);
}

TEST(TfrTemplateFile, VariablesAreReadByCategory)
{
    TfrReport r;
    // The spaced entry before any category belongs to none, the empty entry is skipped, and Leer
    // is a category with no variables.
    r.Variables = QStringList{QStringLiteral(" vor jeder Kategorie"), QStringLiteral("Movie-Felder"),
                              QStringLiteral(" Nummer"), QString(), QStringLiteral(" Cover vorhanden"),
                              QStringLiteral("Andere"), QStringLiteral(" X"), QStringLiteral("Leer")};
    EXPECT_EQ(r.VariableCategories(),
              (QStringList{QStringLiteral("Movie-Felder"), QStringLiteral("Andere"), QStringLiteral("Leer")}));
    EXPECT_EQ(r.CategoryVariables(QStringLiteral("Movie-Felder")),
              (QStringList{QStringLiteral("Nummer"), QStringLiteral("Cover vorhanden")}));
    EXPECT_EQ(r.CategoryVariables(QStringLiteral("Andere")), QStringList{QStringLiteral("X")});
    EXPECT_TRUE(r.CategoryVariables(QStringLiteral("Leer")).isEmpty());
    EXPECT_TRUE(r.CategoryVariables(QStringLiteral("Fehlt")).isEmpty());
}

TEST(TfrTemplateFile, GroupsShapesAndFormatsRoundTripAsVersion2)
{
    TfrReport r;
    TfrPage *p = r.AddPage();
    TfrBand *head = p->AddBand(TfrBandType::GroupHeader, 7);
    // The condition holds every XML special character, so it must be escaped on writing and
    // restored exactly on reading.
    head->Condition = QStringLiteral("COPY([Verliehen an], 1, 1) & '<\"&>'");
    head->StartNewPage = true;
    head->KeepTogether = true;
    auto *m = ReportFixtures::addMemo(head, 0, 0, 50, 7, {QStringLiteral("[SUM(Laenge)]")});
    m->DisplayFormat = TfrMemoView::Format::Number;
    m->FormatDecimals = 3;
    m->FormatThousands = false;
    auto *d = ReportFixtures::addMemo(head, 60, 0, 50, 7, {QStringLiteral("[DATE]")});
    d->DisplayFormat = TfrMemoView::Format::Date;
    d->FormatDate = QStringLiteral("d. mmmm yyyy");
    // All three shape kinds share one rectangle and radius; only the ellipse has no frame.
    for (auto shape : {TfrShapeView::Shape::Rectangle, TfrShapeView::Shape::RoundRect, TfrShapeView::Shape::Ellipse}) {
        auto s = std::make_unique<TfrShapeView>();
        s->Rect = QRectF(120, 0, 20, 7);
        s->ShapeType = shape;
        s->CornerRadius = 2.5;
        s->FillColor = QColor(0, 128, 0, 60);
        s->FrameSides = shape == TfrShapeView::Shape::Ellipse ? TfrFrame::None : TfrFrame::All;
        head->AddObject(std::move(s));
    }
    p->AddBand(TfrBandType::GroupFooter, 5);

    const QByteArray data = r.SaveToData();
    // Group bands, shapes or display formats raise the written version to 2.
    EXPECT_TRUE(data.contains("<ReelReport version=\"2\">"));
    TfrReport back;
    FakeErrorBox box;
    back.SetErrorBox(&box);
    ASSERT_TRUE(back.LoadFromData(data)) << box.Messages.join(QLatin1Char('\n')).toStdString();
    expectSameReport(r, back);
    // Writing again what was read gives identical bytes for version 2 as well.
    EXPECT_EQ(back.SaveToData(), data);

    // Without group bands, shapes or formats the file stays version 1, which
    // older readers open.
    TfrReport plain;
    ReportFixtures::makeListReport(plain);
    EXPECT_TRUE(plain.SaveToData().contains("<ReelReport version=\"1\">"));
}

TEST(TfrTemplateFile, DeepNestingIsRefusedAtOnce)
{
    // 100,000 levels inside an otherwise valid template: once a reader walked
    // all of them for over a minute.
    struct Case {
        const char *what;
        QByteArray open, close;
    };
    const int deep = 100000;
    // Deep nesting under an unknown element, inside an image's content, and without any closing
    // tags must each be refused with the nesting message.
    const Case cases[] = {
        {"unknown element", QByteArray("<x>").repeated(deep), QByteArray("</x>").repeated(deep)},
        {"inside a picture's image", "<Picture><Image>" + QByteArray("<i>").repeated(deep),
         QByteArray("</i>").repeated(deep) + "</Image></Picture>"},
        {"unclosed", QByteArray("<x>").repeated(deep), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is wrapped in an otherwise valid template, so only the nesting decides the
        // outcome.
        const QByteArray data = "<ReelReport version=\"1\"><Page><Band type=\"MasterData\">" + c.open + c.close
            + "</Band></Page></ReelReport>";
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        EXPECT_FALSE(r.LoadFromData(data));
        ASSERT_EQ(box.Messages.size(), 1);
        EXPECT_TRUE(box.Messages[0].contains(QStringLiteral("zu tief verschachtelt"))) << box.Messages[0].toStdString();
    }

    // Nesting a template needs, and unknown elements a few levels deep, load.
    const QByteArray ok = "<ReelReport version=\"1\"><Page><Band type=\"MasterData\"><Memo><Text value=\"a\"><x><y/>"
                          "</x></Text></Memo></Band></Page></ReelReport>";
    TfrReport r;
    ASSERT_TRUE(r.LoadFromData(ok));
    EXPECT_EQ(r.Page(0)->Band(0)->Object(0)->Memo, QStringList{QStringLiteral("a")});
}

TEST(TfrTemplateFile, EmbeddedPicturesAreReadOnlyAsTheKindsCoversUse)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Wraps the given bytes, base64-encoded, as the image of a picture named Logo inside a minimal
    // valid template.
    auto embed = [](const QByteArray &bytes) {
        return "<ReelReport version=\"1\"><Page><Band type=\"MasterData\"><Picture name=\"Logo\"><Image>"
            + bytes.toBase64() + "</Image></Picture></Band></Page></ReelReport>";
    };
    // The QBuffer writes into out, so the returned bytes are the image as encoded by Qt in the
    // named format.
    auto encode = [&](const char *format) {
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(img.save(&b, format)) << format;
        return out;
    };
    // The three formats Qt can write here must load back as a 3 × 2 picture.
    for (const char *format : {"PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        ASSERT_TRUE(r.LoadFromData(embed(encode(format)))) << box.Messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(static_cast<TfrPictureView *>(r.Page(0)->Band(0)->Object(0))->Picture.size(), QSize(3, 2));
    }
    // A one-pixel GIF, as the image library may not write GIF.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    TfrReport withGif;
    ASSERT_TRUE(withGif.LoadFromData(embed(gif)));
    EXPECT_EQ(static_cast<TfrPictureView *>(withGif.Page(0)->Band(0)->Object(0))->Picture.size(), QSize(1, 1));

    // Other kinds the image library could decode are refused by name.
    for (const char *format : {"PPM", "XPM"}) {
        SCOPED_TRACE(format);
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        EXPECT_FALSE(r.LoadFromData(embed(encode(format))));
        ASSERT_EQ(box.Messages.size(), 1);
        EXPECT_TRUE(box.Messages[0].contains(QStringLiteral("Bild des Objekts \"Logo\" kann nicht gelesen werden: "
                                                            "erlaubt sind PNG, JPEG, GIF und BMP")));
    }
    // A picture far larger than any cover is refused before it is decoded:
    // a few bytes must not ask for 100 MB (a 5000 × 5000 header alone).
    {
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        const QByteArray huge = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAE4gAABOICAIAAADS+hCcAAAAC0lEQVR4nGNgQAUAABAAATm9j2UAAAAASUVORK5CYII=");
        EXPECT_FALSE(r.LoadFromData(embed(huge)));
        EXPECT_TRUE(box.Messages.value(0).contains(QStringLiteral("ist zu groß (5000 × 5000 Bildpunkte)")))
            << box.Messages.value(0).toStdString();
    }
    // A PNG header on other bytes is no PNG.
    TfrReport fake;
    FakeErrorBox box;
    fake.SetErrorBox(&box);
    // Only the PNG signature followed by other bytes: the reader must refuse it because it cannot
    // decode it, not accept it for its header.
    EXPECT_FALSE(fake.LoadFromData(embed(QByteArray("\x89PNG\r\n\x1a\nkaputt"))));
    EXPECT_TRUE(box.Messages.value(0).contains(QStringLiteral("kann nicht gelesen werden")));
}

TEST(TfrTemplateFile, TheShippedTemplatesLoad)
{
    // The templates in the source tree's resources folder must load without errors and start with
    // the Movie-Felder category.
    for (const char *name : {"Filmkarte", "Filmliste", "Genreliste"}) {
        SCOPED_TRACE(name);
        TfrReport r;
        FakeErrorBox box;
        r.SetErrorBox(&box);
        ASSERT_TRUE(r.LoadFromFile(TestSupport::sourceDir() + QStringLiteral("/resources/Templates/")
                                   + QString::fromUtf8(name) + QStringLiteral(".frf")))
            << box.Messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(r.PageCount(), 1);
        EXPECT_EQ(r.Variables.value(0), QStringLiteral("Movie-Felder"));
        // Every text and condition in them is valid.
        for (int i = 0; i < r.Page(0)->BandCount(); ++i) {
            const TfrBand *b = r.Page(0)->Band(i);
            // The result tests as true when valid; on failure Reason gives the text printed with
            // the failure.
            EXPECT_TRUE(TfrTextTemplate::CheckBand(*b)) << TfrTextTemplate::CheckBand(*b).Reason().toStdString();
            for (int k = 0; k < b->ObjectCount(); ++k)
                EXPECT_TRUE(TfrTextTemplate::CheckObject(*b->Object(k)))
                    << TfrTextTemplate::CheckObject(*b->Object(k)).Reason().toStdString();
        }
    }
}
