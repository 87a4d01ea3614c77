/*
 * Tests for the HTML template files, which hold a colour block of `$$COLORn=value` rows between a
 * start and an end marker line, followed by the template text. `Save` writes that block and the
 * text, `Load` and `Parse` split them again and put the block's values into the rows, and `Build`
 * gives the full file text that `Save` encodes. The tests also cover the line-break handling
 * between the editor and the file, picking Windows-1252 or UTF-8 from a meta tag's charset, and
 * turning colours into HTML text and back.
 */
#include "core/Cp1252.h"
#include "core/Exception.h"
#include "exchange/HtmlTemplateFile.h"

#include "ExportTestHelpers.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using namespace HtmlTemplateFile;

namespace {

// Wraps the given colour rows in the start and end marker lines, each ending in CRLF, as `Save`
// writes them.
QString block(const QString &rows)
{
    return QStringLiteral("$$COLOR_ANFANG\r\n") + rows + QStringLiteral("$$COLOR_ENDE\r\n");
}

// `DefaultRows` has nine rows, each `#FFFFFF`, as the expected text built below shows.
TEST(HtmlTemplateFile, DefaultColoursRoundTrip)
{
    const QString dir = makeTempDir(QStringLiteral("tpl"));
    const QString file = dir + QStringLiteral("Gesamt.html");
    const QString text = QStringLiteral("<html>\r\n<body bgcolor=\"$$COLOR1\">Größe\r\n</html>\r\n");
    Save(file, DefaultRows(), text);

    QString expected = QStringLiteral("$$COLOR_ANFANG\r\n");
    for (int i = 1; i <= 9; ++i)
        expected += QStringLiteral("$$COLOR%1=#FFFFFF\r\n").arg(i);
    expected += QStringLiteral("$$COLOR_ENDE\r\n") + text;
    // No charset is declared, so the whole file, block included, is Windows-1252 and each umlaut
    // of "Größe" takes one byte.
    EXPECT_EQ(Cp1252::encode(expected), readFile(file));

    // Every row is spoilt first, so the check below proves that `Load` sets each value from the
    // file and does not merely keep it.
    QList<THtmlColorRow> rows = DefaultRows();
    for (THtmlColorRow &r : rows)
        r.Value = QStringLiteral("x");
    // `Load` returns only the text after the block.
    EXPECT_EQ(text, Load(file, rows));
    EXPECT_EQ(DefaultRows(), rows);

    // Trailing empty lines survive as well; a last line gets its break.
    Save(file, rows, text + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(text + QStringLiteral("\r\n\r\n"), Load(file, rows));
    // The text is saved without a final break, so `Load` adds one; `EditorText` takes it off again
    // for the editor.
    Save(file, rows, QStringLiteral("<ul>\r\n</ul>"));
    EXPECT_EQ(QStringLiteral("<ul>\r\n</ul>\r\n"), Load(file, rows));
    EXPECT_EQ(QStringLiteral("<ul>\r\n</ul>"), EditorText(Load(file, rows)));
    // `TemplateText` turns LF into CRLF and adds the final break; an empty text stays empty and
    // gets no break.
    EXPECT_EQ(QStringLiteral("<ul>\r\n</ul>\r\n"), TemplateText(QStringLiteral("<ul>\n</ul>")));
    EXPECT_EQ(QString(), TemplateText(QString()));
}

TEST(HtmlTemplateFile, TheFinalLineBreakOfAFileIsKept)
{
    // A film block that runs to the end of the text: each copy ends with the
    // file's last line break instead of running into the next one.
    QList<THtmlColorRow> rows = DefaultRows();
    // The colour rows and both markers are gone, while the text after them keeps its own final
    // line break.
    EXPECT_EQ(QStringLiteral("<ul>\r\n$$FILM_ANFANG<li>$$FILM_TITEL</li>\r\n"),
              Parse(block("$$COLOR1=Red\r\n") + "<ul>\r\n$$FILM_ANFANG<li>$$FILM_TITEL</li>\r\n", rows));
}

TEST(HtmlTemplateFile, ParseCases)
{
    // One parse: the file text, the text `Parse` should return, and the values expected in the
    // first two rows afterwards.
    struct Case {
        const char *what;
        QString file;
        QString text;
        QString color1;
        QString color2;
    };
    // A block in the middle leaves one empty line where it stood. Leading blank or whitespace-only
    // lines are dropped, so a block at the very start leaves nothing. Every returned line ends in
    // CRLF.
    const Case cases[] = {
        {"block after html text", QStringLiteral("<p>vor</p>\r\n") + block("$$COLOR1=Red\r\n") + "<p>nach</p>",
         QStringLiteral("<p>vor</p>\r\n\r\n<p>nach</p>\r\n"), "Red", "#FFFFFF"},
        {"names ignore case, unknown rows and lines without = are passed over",
         block("$$color2=#102030\r\n$$COLOR10=#000000\r\nohne Gleichheitszeichen\r\n$$COLOR1\r\n") + "x",
         "x\r\n", "#FFFFFF", "#102030"},
        {"only the block", block("$$COLOR1=Black\r\n$$COLOR2=Navy\r\n"), "", "Black", "Navy"},
        {"no block", QStringLiteral("\r\n  \t\r\n<html>\r\n"), "<html>\r\n", "#FFFFFF", "#FFFFFF"},
        {"value keeps everything after the first =", block("$$COLOR1=a=b\r\n"), "", "a=b", "#FFFFFF"},
        {"LF line ends", QStringLiteral("$$COLOR_ANFANG\n$$COLOR2=Lime\n$$COLOR_ENDE\n<b>\n</b>\n"),
         "<b>\r\n</b>\r\n", "#FFFFFF", "Lime"},
        // Without an end marker only the marker line and the colour lines after it are the block.
        {"no end marker", QStringLiteral("<h1>\r\n$$COLOR_ANFANG\r\n$$COLOR1=Red\r\n<p a=b>\r\n"),
         "<h1>\r\n\r\n<p a=b>\r\n", "Red", "#FFFFFF"},
        {"end marker only before the start",
         QStringLiteral("$$COLOR_ENDE\r\n$$COLOR_ANFANG\r\n$$COLOR2=Aqua\r\n</html>"),
         "$$COLOR_ENDE\r\n\r\n</html>\r\n", "#FFFFFF", "Aqua"},
    };
    // Each case starts from fresh default rows, so a colour set by one case cannot pass for a
    // result of the next.
    for (const Case &c : cases) {
        QList<THtmlColorRow> rows = DefaultRows();
        EXPECT_EQ(c.text, Parse(c.file, rows)) << c.what;
        EXPECT_EQ(c.color1, rows[0].Value) << c.what;
        EXPECT_EQ(c.color2, rows[1].Value) << c.what;
    }
}

// Only a UTF-8 name gives `Utf8`: "utf-8" or "utf8" in any case, quoted or not, in a charset
// attribute or inside `content`. Any other name, a charset outside a meta tag, or an empty text
// gives `Cp1252`.
TEST(HtmlTemplateFile, DeclaredEncodingIsTheFirstCharsetAMetaTagNames)
{
    using TextFileEncoding::Encoding;
    struct Case {
        const char *text;
        Encoding declared;
    };
    const Case cases[] = {
        {"<meta charset=\"utf-8\">", Encoding::Utf8},
        {"<META CHARSET=UTF-8>", Encoding::Utf8},
        {"<meta charset='utf8' />", Encoding::Utf8},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", Encoding::Utf8},
        {"<meta name=\"author\" content=\"Anna\">\r\n<meta charset=\"utf-8\">", Encoding::Utf8},
        // The first charset named counts, as in a browser.
        {"<meta charset=\"iso-8859-1\"><meta charset=\"utf-8\">", Encoding::Cp1252},
        {"<meta charset=\"windows-1252\">", Encoding::Cp1252},
        {"<meta charset=\"utf-16\">", Encoding::Cp1252},
        {"<html><p>charset=utf-8</p></html>", Encoding::Cp1252},
        {"", Encoding::Cp1252},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeclaredEncoding(QString::fromUtf8(c.text)), c.declared) << c.text;
}

// A template saved by the editor comes back in the encoding it declares:
// one read as UTF-8 with a UTF-8 declaration is no Windows-1252 file
// afterwards, and reads back the same, characters beyond Windows-1252
// included; one that declares nothing stays Windows-1252.
TEST(HtmlTemplateFile, SavesInTheEncodingTheTemplateDeclares)
{
    // Both cases use the same file name, so each `Save` overwrites the file of the case before.
    const QString dir = makeTempDir(QStringLiteral("tplenc"));
    struct Case {
        const char *what;
        QString text;
        bool utf8;
    };
    const Case cases[] = {
        {"UTF-8", QString::fromUtf8("<meta charset=\"utf-8\">\r\n<p>Größe – Łódź</p>\r\n"), true},
        {"nothing declared", QString::fromUtf8("<p>Größe – Mäuse</p>\r\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir + QStringLiteral("Detail.html");
        Save(file, DefaultRows(), c.text);
        // `Build` gives the exact text `Save` writes; its bytes are then compared, as UTF-8 or as
        // Windows-1252.
        const QString fileText = Build(DefaultRows(), c.text);
        EXPECT_EQ(readFile(file), c.utf8 ? fileText.toUtf8() : Cp1252::encode(fileText));
        QList<THtmlColorRow> rows = DefaultRows();
        // The round trip must return the template unchanged, including "Łódź" in the UTF-8 case,
        // which Windows-1252 cannot hold.
        EXPECT_EQ(Load(file, rows), c.text);
    }
}

TEST(HtmlTemplateFile, UnreadableAndUnwritableFiles)
{
    const QString dir = makeTempDir(QStringLiteral("tpl-errors"));
    QList<THtmlColorRow> rows = DefaultRows();
    // A missing file makes `Load` throw rather than return an empty text.
    EXPECT_THROW(Load(dir + QStringLiteral("fehlt.html"), rows), Exception);
    try {
        // The folder "kein" does not exist, so `Save` must throw; `FAIL` is reached only if it
        // returns.
        Save(dir + QStringLiteral("kein/Ordner.html"), rows, QStringLiteral("x"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("kann nicht gespeichert werden")));
    }
}

TEST(HtmlTemplateFile, ColourTexts)
{
    // A colour that matches a known name is written by that name; any other is written as
    // uppercase `#RRGGBB`.
    EXPECT_EQ(QStringLiteral("White"), ColorToHtml(QColor(255, 255, 255)));
    EXPECT_EQ(QStringLiteral("Navy"), ColorToHtml(QColor(0, 0, 128)));
    EXPECT_EQ(QStringLiteral("#12AB0F"), ColorToHtml(QColor(0x12, 0xAB, 0x0F)));
    // Colours HTML knows under another value are written as numbers.
    EXPECT_EQ(QStringLiteral("#A6CAF0"), ColorToHtml(QColor(0xA6, 0xCA, 0xF0)));

    struct Case {
        QString value;
        bool ok;
        QRgb rgb;
    };
    // Reading accepts `#RRGGBB` in either case and names in any case. It rejects the three-digit
    // short form, non-hex digits, unknown names and the empty string. "SkyBlue" reads as
    // `#A6CAF0`, which `ColorToHtml` above writes as a number.
    const Case cases[] = {
        {"#FF8000", true, 0xFF8000}, {"#ff8000", true, 0xFF8000}, {"white", true, 0xFFFFFF},
        {"SkyBlue", true, 0xA6CAF0}, {"Fuchsia", true, 0xFF00FF}, {"#FFF", false, 0},
        {"#GG0000", false, 0},       {"Hellblau", false, 0},      {"", false, 0},
    };
    for (const Case &c : cases) {
        QColor color;
        EXPECT_EQ(c.ok, HtmlToColor(c.value, color)) << c.value.toStdString();
        if (c.ok) {
            // The mask drops the alpha byte that `rgb` includes, leaving only the red, green and
            // blue bytes.
            EXPECT_EQ(c.rgb, color.rgb() & 0xFFFFFF) << c.value.toStdString();
        }
    }
}

}
