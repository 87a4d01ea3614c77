/*
 * Tests for the print variables that feed a report from the catalogue. `BuildPrintList` chooses
 * films by an include mode, sorts them by one of four choices, and splits a single film over
 * several disks into one copy per disk. `GetValue`, and the pair `ValueKey` plus `Value`, answer a
 * variable name for a record: an exact field name reads that record, and a name with an underscore
 * reads the first record. `EnterRect` fills a picture view from the current or the first record's
 * cover, either embedded in the film or linked as a file.
 */
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "exchange/PrintVariables.h"
#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrValue.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace PrintVariables;

namespace {

// Builds a film with the given number, title and, if given, media label; the list it is added to
// shares ownership.
TMoviePtr film(int number, const QString &title, const QString &label = QString())
{
    auto m = std::make_shared<TMovie>();
    m->Nummer = number;
    m->SetTitel(title);
    m->SetMedienLabel(label);
    return m;
}

QStringList titles(const TMovieList &list)
{
    QStringList out;
    for (const TMoviePtr &m : list)
        out << m->Titel();
    return out;
}

// `v` starts invalid, so an invalid result shows that `GetValue` did not answer the name.
QVariant valueOf(const TMovieList &list, int recNo, const QString &name)
{
    QVariant v;
    GetValue(list, recNo, name, v);
    return v;
}

// Encodes a filled red image of the given size in the given format, so a test can tell the
// pictures apart by their size.
QByteArray imageBytes(const char *format, QSize size = QSize(4, 3))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1x1 GIF (Qt reads GIF but cannot write it).
QByteArray tinyGif()
{
    static const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0, 0x21, 0xf9, 4, 1, 0, 0, 0,
        0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    // `sizeof` of the array gives its full byte count.
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

} // namespace

TEST(PrintVariables, SingleFilmWithSeveralDisksGivesOneRecordPerDiskInDiskOrder)
{
    TMovieList catalog;
    catalog.Add(film(5, "B"));
    TMoviePtr current = film(2, "A");
    current->Disks = 3;
    current->IsCurrent = true;
    catalog.Add(current);

    // The same three disk records come out for every one of the four sort choices.
    for (int sort = 0; sort < 4; ++sort) {
        TMovieList out;
        // Mode 1 takes only the film marked current.
        BuildPrintList(catalog, 1, sort, out);
        ASSERT_EQ(out.Count(), 3);
        for (int k = 0; k < 3; ++k) {
            // Each record is a separate object, since each carries its own disk number.
            EXPECT_NE(out.Items(k), current.get()) << "copies, not the catalogue's film";
            EXPECT_EQ(out.Items(k)->Nummer, 2);
            EXPECT_EQ(out.Items(k)->Titel(), "A");
            EXPECT_EQ(out.Items(k)->DiskNr, k + 1);
            EXPECT_EQ(out.Items(k)->DisksGesamt, 3);
        }
    }
    // The catalogue's own film keeps its zero disk numbers; only the copies are numbered.
    EXPECT_EQ(current->DiskNr, 0);
    EXPECT_EQ(current->DisksGesamt, 0);
}

TEST(PrintVariables, SingleFilmWithOneOrNoDiskIsTheFilmItself)
{
    for (int disks : {0, 1}) {
        TMovieList catalog;
        TMoviePtr current = film(1, "A");
        current->Disks = disks;
        current->IsCurrent = true;
        catalog.Add(current);
        catalog.Add(film(2, "B"));
        TMovieList out;
        BuildPrintList(catalog, 1, 0, out);
        ASSERT_EQ(out.Count(), 1);
        // With zero or one disk there is nothing to split, so the record is the catalogue's object
        // itself, not a copy.
        EXPECT_EQ(out.Items(0), current.get());
        EXPECT_EQ(out.Items(0)->DiskNr, 0);
        EXPECT_EQ(out.Items(0)->DisksGesamt, 0);
    }
}

TEST(PrintVariables, IncludeModesFollowThePrintFlags)
{
    TMovieList catalog;
    TMoviePtr a = film(3, "A"), b = film(1, "B"), c = film(2, "C");
    a->IsCurrent = a->SameMedium = true;
    b->SameMedium = true;
    c->IsLent = true;
    catalog.Add(a);
    catalog.Add(b);
    catalog.Add(c);

    TMovieList out;
    // `out` is reused: each call replaces its contents. Sort 0 orders by `Nummer`, so B (1), C
    // (2), A (3). Mode 2 takes the films on the same medium, mode 3 the lent ones.
    BuildPrintList(catalog, 0, 0, out);
    EXPECT_EQ(titles(out), QStringList({"B", "C", "A"}));
    BuildPrintList(catalog, 1, 0, out);
    EXPECT_EQ(titles(out), QStringList({"A"}));
    BuildPrintList(catalog, 2, 0, out);
    EXPECT_EQ(titles(out), QStringList({"B", "A"}));
    BuildPrintList(catalog, 3, 0, out);
    EXPECT_EQ(titles(out), QStringList({"C"}));

    // With no film current, mode 1 finds nothing.
    for (auto &m : catalog)
        m->IsCurrent = m->SameMedium = false;
    BuildPrintList(catalog, 1, 0, out);
    EXPECT_TRUE(out.IsEmpty()) << "no current film, no records";
}

TEST(PrintVariables, SortChoicesAndCatalogueOrderKept)
{
    TMovieList catalog;
    catalog.Add(film(1, "Zorro", "b"));
    catalog.Add(film(2, "Alien", "c"));
    catalog.Add(film(3, "Mondo", "a"));
    catalog.Items(0)->SetOriginalTitel("m");
    catalog.Items(1)->SetOriginalTitel("z");
    catalog.Items(2)->SetOriginalTitel("a");

    // Sort 1 orders by title and sort 2 by original title: a (Mondo), m (Zorro), z (Alien). Sort 3
    // orders by media label: a, b, c gives the same order here.
    const struct {
        int sort;
        QStringList expected;
    } cases[] = {
        {0, {"Zorro", "Alien", "Mondo"}},
        {1, {"Alien", "Mondo", "Zorro"}},
        {2, {"Mondo", "Zorro", "Alien"}},
        {3, {"Mondo", "Zorro", "Alien"}},
    };
    for (const auto &c : cases) {
        TMovieList out;
        BuildPrintList(catalog, 0, c.sort, out);
        EXPECT_EQ(titles(out), c.expected) << "sort " << c.sort;
    }
    // Sorting works on the output list; the catalogue keeps its own order.
    EXPECT_EQ(titles(catalog), QStringList({"Zorro", "Alien", "Mondo"}));
    EXPECT_EQ(SortField(1), fieldTitel);
    EXPECT_EQ(SortField(3), fieldMedienLabel);
}

TEST(PrintVariables, ValuesByExactFieldName)
{
    TMovieList list;
    TMoviePtr m = film(7, "Titel A");
    m->SetInhalt("Handlung");
    m->SetTerminVerkauf("01.02.2003");
    // A year of -1 reads as an empty but valid value, not as "-1".
    m->Jahr = -1;
    m->DiskNr = 2;
    m->DisksGesamt = 4;
    list.Add(m);
    list.Add(film(8, "Titel B"));

    EXPECT_EQ(valueOf(list, 0, "Titel").toString(), "Titel A");
    EXPECT_EQ(valueOf(list, 1, "Titel").toString(), "Titel B");
    EXPECT_EQ(valueOf(list, 0, "Nummer").toString(), "7");
    EXPECT_EQ(valueOf(list, 0, "Inhalt").toString(), "Handlung");
    EXPECT_EQ(valueOf(list, 0, "TerminVerkauf").toString(), "01.02.2003");
    EXPECT_TRUE(valueOf(list, 0, "Jahr").toString().isEmpty());
    EXPECT_TRUE(valueOf(list, 0, "Jahr").isValid());
    EXPECT_EQ(valueOf(list, 0, "DiskNr").toInt(), 2);
    EXPECT_EQ(valueOf(list, 0, "DisksGesamt").toInt(), 4);

    // Names are exact and case-sensitive. The underscore form does not exist for the disk numbers,
    // and unknown names are not answered.
    for (const char *none : {"titel", "Beschreibung", "PAGE#", "Film_Titel", "_DiskNr", "_Unbekannt"})
        EXPECT_FALSE(valueOf(list, 0, none).isValid()) << none;
}

// Every field name reads its own field, as a plain search of the name table
// finds it, and so does its first-record form.
TEST(PrintVariables, EveryFieldNameReadsItsField)
{
    TMovieList list;
    TMoviePtr m = film(3, "Titel");
    // Every text field gets a distinct value; integer fields are left to their own members, with
    // only the year set.
    for (int i = 1; i < FieldCount; ++i)
        if (!IsIntegerField(i))
            m->SetField(i, QStringLiteral("Wert %1").arg(i));
    m->Jahr = 1999;
    list.Add(m);
    const QStringList &names = FieldNames();
    for (int i = 0; i < names.size(); ++i) {
        // Where a name occurs more than once in the table, the field read is the first one of that
        // name.
        const int plain = int(names.indexOf(names.at(i)));
        EXPECT_EQ(valueOf(list, 0, names.at(i)).toString(), m->GetField(plain)) << names.at(i).toStdString();
        EXPECT_EQ(valueOf(list, 0, u'_' + names.at(i)).toString(), m->GetField(plain)) << names.at(i).toStdString();
        // The lower-case spelling is no variable name.
        EXPECT_FALSE(valueOf(list, 0, names.at(i).toLower()).isValid()) << names.at(i).toStdString();
    }
}

// The key a name gets once per preparation answers for every record what
// the name stands for: a field's text as GetField gives it, the per-disk
// numbers as numbers, the first record's field for a name with an
// underscore put in. Outside the records only the first record's names
// answer; names that are no film data get no key.
TEST(PrintVariables, EveryKeyAnswersWhatItsNameStandsFor)
{
    TMovieList list;
    TMoviePtr m = film(3, "Titel", "DVD-1");
    for (int i = 1; i < FieldCount; ++i)
        if (!IsIntegerField(i) && i != fieldMedienLabel)
            m->SetField(i, QStringLiteral("Wert %1").arg(i));
    // The year of -1 again reads as an empty text, and the disk numbers 2 of 3 are set only on
    // this record.
    m->Jahr = -1;
    m->DiskNr = 2;
    m->DisksGesamt = 3;
    list.Add(m);
    // A title with letters outside Windows-1252.
    TMoviePtr wide = film(4, QStringLiteral("\u0141\u00f3d\u017a"), "DVD-1");
    wide->Jahr = 2001;
    list.Add(wide);
    // Windows-1252 bytes that are no Latin-1 (the euro sign, quotes), a long
    // description, and negative numbers.
    TMoviePtr narrow = film(-1, QStringLiteral("\u201eDas Boot\u201c \u2013 Director\u2019s Cut f\u00fcr 5 \u20ac"));
    // 500 repeats make a long description, and `FSK` and `Groesse` take negative values.
    narrow->SetInhalt(QStringLiteral("Ein U-Boot \u2013 \u00e4\u00f6\u00fc\u00df \u20ac. ").repeated(500));
    narrow->FSK = -7;
    narrow->Groesse = -1;
    ASSERT_FALSE(narrow->IsWide());
    list.Add(narrow);
    for (int i = 0; i < FieldCount; ++i) {
        const QString name = FieldNames().at(i);
        const int field = int(FieldNames().indexOf(name)); // the first of equal names
        // Keys are taken once per name and then reused for every record, as in a preparation.
        const int key = ValueKey(name), first = ValueKey(QLatin1Char('_') + name);
        ASSERT_GE(key, 0) << name.toStdString();
        ASSERT_GE(first, 0) << name.toStdString();
        for (int recNo = 0; recNo < list.Count(); ++recNo) {
            const TfrValue v = Value(list, recNo, key), f = Value(list, recNo, first);
            // Every field name answers as text, integer fields included.
            EXPECT_EQ(v.type(), TfrValue::Type::Text) << name.toStdString();
            EXPECT_EQ(v.ToText(), list.Items(recNo)->GetField(field)) << name.toStdString();
            EXPECT_EQ(f.ToText(), list.Items(0)->GetField(field)) << name.toStdString();
        }
        // Record 5 is past the three records: the plain key answers nothing, while the underscore
        // key still gives the first record's field.
        EXPECT_EQ(Value(list, 5, key).type(), TfrValue::Type::Empty) << name.toStdString();
        EXPECT_EQ(Value(list, 5, first).ToText(), list.Items(0)->GetField(field)) << name.toStdString();
    }
    const int diskNr = ValueKey(QStringLiteral("DiskNr")), disks = ValueKey(QStringLiteral("DisksGesamt"));
    const TfrValue nr = Value(list, 0, diskNr), total = Value(list, 0, disks);
    // The disk numbers answer as numbers. A record whose disk number was never set reads "0".
    EXPECT_EQ(nr.type(), TfrValue::Type::Number);
    EXPECT_EQ(nr.ToText(), QStringLiteral("2"));
    EXPECT_EQ(total.ToText(), QStringLiteral("3"));
    EXPECT_EQ(Value(list, 1, diskNr).ToText(), QStringLiteral("0"));
    EXPECT_EQ(Value(list, 5, diskNr).type(), TfrValue::Type::Empty);
    // These names get no key: the wrong case, an underscore on the disk number, a prefix, a report
    // variable, an unknown name or the empty string.
    for (const char *none : {"titel", "_DiskNr", "Film_Titel", "PAGE#", "Beschreibung", ""})
        EXPECT_EQ(ValueKey(QString::fromUtf8(none)), -1) << none;
    // The key -1 answers nothing, and on an empty list no key answers, the underscore keys
    // included.
    EXPECT_EQ(Value(list, 0, -1).type(), TfrValue::Type::Empty);
    for (const char *name : {"Titel", "_Titel", "DiskNr"})
        EXPECT_EQ(Value(TMovieList(), 0, ValueKey(QString::fromUtf8(name))).type(), TfrValue::Type::Empty) << name;
}

TEST(PrintVariables, UnderscoreReadsTheFirstRecord)
{
    TMovieList list;
    list.Add(film(1, "Erster"));
    list.Add(film(2, "Zweiter"));
    EXPECT_EQ(valueOf(list, 1, "_Titel").toString(), "Erster");
    // An underscore at the end also selects the first record.
    EXPECT_EQ(valueOf(list, 1, "Titel_").toString(), "Erster");
    EXPECT_EQ(valueOf(list, 1, "_Nummer").toString(), "1");
    // Outside the records (a title band before the first record) only the
    // first-record names answer.
    EXPECT_FALSE(valueOf(list, 5, "Titel").isValid());
    EXPECT_EQ(valueOf(list, 5, "_Titel").toString(), "Erster");
}

TEST(PrintVariables, EmptyListGivesNoValues)
{
    TMovieList list;
    QVariant v = QStringLiteral("vorher");
    // On an empty list neither form answers, and `v` keeps its earlier value.
    GetValue(list, 0, QStringLiteral("Titel"), v);
    GetValue(list, 0, QStringLiteral("_Titel"), v);
    EXPECT_EQ(v.toString(), "vorher");
}

TEST(PrintVariables, CoverMarkers)
{
    TMovieList list;
    TMoviePtr first = film(1, "A");
    first->Picture = imageBytes("PNG", QSize(5, 5));
    // `PictureFile` only names the format of the embedded bytes here; ".PNG" and ".jpeg" show that
    // case and spelling vary.
    first->PictureFile = QStringLiteral(".PNG");
    TMoviePtr second = film(2, "B");
    second->Picture = imageBytes("JPEG", QSize(7, 3));
    second->PictureFile = QStringLiteral(".jpeg");
    list.Add(first);
    list.Add(second);

    TfrPictureView picture;
    // Record 1 is the second film, whose cover is 7×3; "[_Cover]" takes the first film's cover,
    // which is 5×5.
    EnterRect(list, 1, {QStringLiteral("[Cover]")}, &picture);
    EXPECT_EQ(picture.Picture.size(), QSize(7, 3));
    EnterRect(list, 1, {QStringLiteral("[_Cover]")}, &picture);
    EXPECT_EQ(picture.Picture.size(), QSize(5, 5));

    // Not markers: the picture stays as it is.
    for (const char *line : {" [Cover]", "[cover]", "Cover"}) {
        EnterRect(list, 1, {QString::fromLatin1(line)}, &picture);
        EXPECT_EQ(picture.Picture.size(), QSize(5, 5)) << line;
    }
    // An empty memo is no marker either.
    EnterRect(list, 1, {}, &picture);
    EXPECT_EQ(picture.Picture.size(), QSize(5, 5));

    // No cover clears the picture.
    list.Items(1)->Picture.clear();
    list.Items(1)->PictureFile.clear();
    // Without an embedded picture or a file name, the picture view is cleared rather than keeping
    // the last cover.
    EnterRect(list, 1, {QStringLiteral("[Cover]")}, &picture);
    EXPECT_TRUE(picture.Picture.isNull());
}

TEST(PrintVariables, LinkedCoverReadRelativeToTheCurrentFolder)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("covers"));
    TestSupport::writeFile(dir + QStringLiteral("/bild.gif"), tinyGif());
    const QString before = QDir::currentPath();
    // Without a catalogue folder the link is read relative to the current folder, so the test
    // switches into the folder holding the GIF.
    QDir::setCurrent(dir);

    TMovieList list;
    TMoviePtr m = film(1, "A");
    m->PictureFile = QStringLiteral("bild.gif");
    list.Add(m);
    TfrPictureView picture;
    EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture);
    EXPECT_EQ(picture.Picture.size(), QSize(1, 1));

    m->PictureFile = QStringLiteral("fehlt.jpg");
    try {
        EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture);
        // Reached only if the missing file did not raise a `TfrError`.
        ADD_FAILURE() << "no error";
    } catch (const TfrError &e) {
        // The cause in German, not the system's "No such file or directory".
        EXPECT_EQ(e.Message().toStdString(),
                  "Die Bilddatei \"fehlt.jpg\" kann nicht geöffnet werden: Die Datei existiert nicht.");
    }
    // The `EXPECT` checks above do not stop the test, so the current folder is always restored.
    QDir::setCurrent(before);
}

TEST(PrintVariables, LinkedCoverWrittenOnWindowsFoundBesideTheCatalogue)
{
    const QString catalogDir = TestSupport::makeTempDir(QStringLiteral("katalog"));
    QDir(catalogDir).mkpath(QStringLiteral("covers"));
    TestSupport::writeFile(catalogDir + QStringLiteral("/covers/x.jpg"), imageBytes("JPEG", QSize(6, 4)));
    const QString before = QDir::currentPath();

    TMovieList list;
    TMoviePtr m = film(1, "A");
    // The link uses a backslash separator, yet it is found in the catalogue folder's "covers"
    // subfolder.
    m->PictureFile = QStringLiteral("covers\\x.jpg");
    list.Add(m);
    TfrPictureView picture;
    EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture, catalogDir);
    EXPECT_EQ(picture.Picture.size(), QSize(6, 4));
    // Found through the catalogue's folder, not by changing the current one.
    EXPECT_EQ(QDir::currentPath(), before);

    // Drives and shares of the Windows machine fail with a message naming the
    // link, even when the catalogue's folder holds a file of that name.
    for (const QString &link : {QStringLiteral("C:\\covers\\x.jpg"), QStringLiteral("\\\\srv\\covers\\x.jpg")}) {
        // A file is written under the catalogue folder at the link's literal text, and the link
        // must still fail with an error.
        TestSupport::writeFile(catalogDir + QStringLiteral("/") + link, imageBytes("JPEG"));
        m->PictureFile = link;
        try {
            EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture, catalogDir);
            ADD_FAILURE() << qPrintable(link);
        } catch (const TfrError &e) {
            EXPECT_TRUE(e.Message().startsWith(
                QStringLiteral("Die Bilddatei \"%1\" kann nicht geöffnet werden: ").arg(link)))
                << qPrintable(e.Message());
        }
    }
}

TEST(PrintVariables, CoverFailures)
{
    TMovieList list;
    TMoviePtr m = film(1, "A");
    m->Picture = imageBytes("PNG");
    // The embedded bytes are a PNG, but ".bmp" names another format, so loading fails with a
    // `TfrError`.
    m->PictureFile = QStringLiteral(".bmp");
    list.Add(m);
    TfrPictureView picture;
    EXPECT_THROW(EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture), TfrError);

    m->PictureFile = QStringLiteral(".png");
    // A cover marker in a memo view instead of a picture view also throws.
    TfrMemoView memo;
    EXPECT_THROW(EnterRect(list, 0, {QStringLiteral("[Cover]")}, &memo), TfrError);

    // Bytes that are no image at all throw.
    m->Picture = QByteArray("kein Bild");
    EXPECT_THROW(EnterRect(list, 0, {QStringLiteral("[Cover]")}, &picture), TfrError);

    TMovieList empty;
    // With no record there is no cover to load, so even a memo view does not throw.
    EXPECT_NO_THROW(EnterRect(empty, 0, {QStringLiteral("[Cover]")}, &memo));
}
