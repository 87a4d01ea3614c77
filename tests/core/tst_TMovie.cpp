/*
 * Tests the film record. Fields are reached by index or by name, and integer fields read and write
 * as text. The text fields share one buffer, and Assign copies a film. Also covered are inclusion
 * by print mode, measuring a stored or linked picture, and sorting through TMovieList by number,
 * by text or not at all. Text order follows the default QLocale and must agree with
 * TTextCollation::Compare even though the sort works on precomputed keys. LocaleGuard puts back
 * the locale that those tests change.
 */
#include "core/TMovie.h"
#include "core/TMovieList.h"
#include "core/TTextCollation.h"

#include "TestSupport.h"

#include <QDir>
#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>

namespace {
// Indices of the fields stored as integers; SortKinds expects each of them to sort as a number.
const int kIntegerFields[] = {0, 5, 6, 9, 22, 28, 30, 43};

// Restores the default locale after a test changed it.
struct LocaleGuard {
    // A default-constructed QLocale copies the current default, so the guard saves the locale in
    // force when it is created.
    QLocale saved;
    ~LocaleGuard() { QLocale::setDefault(saved); }
};
}

TEST(TMovie, NewFilmIsEmpty)
{
    TMovie m;
    // Each index below FieldCount is either an integer field that reads 0 or a text field that
    // reads empty.
    for (int i = 0; i < FieldCount; ++i) {
        if (IsIntegerField(i)) {
            EXPECT_EQ(m.GetIntField(i), 0) << i;
        } else {
            EXPECT_TRUE(m.GetField(i).isEmpty()) << i;
        }
    }
    EXPECT_TRUE(m.PictureFile.isEmpty());
    EXPECT_FALSE(m.HasPicture());
}

TEST(TMovie, IntegerFieldsReadAndWriteAsText)
{
    struct Case {
        int index;
        QString text;
        qint32 value;
        QString readBack;
    };
    // Text that is not a whole 32-bit integer stores 0. For example, "12x" and "2147483648", one
    // past the largest qint32, both give 0, which then reads back as "0".
    const Case cases[] = {
        {fieldJahr, u"abc"_qs, 0, u"0"_qs},
        {fieldJahr, u""_qs, 0, u"0"_qs},
        {fieldJahr, u"1999"_qs, 1999, u"1999"_qs},
        {fieldJahr, u"-1"_qs, -1, u""_qs}, // -1 is "unknown" for every integer field but Nummer
        {fieldNummer, u"-1"_qs, -1, u"-1"_qs},
        {fieldFSK, u"12x"_qs, 0, u"0"_qs},
        {fieldGroesse, u"2147483647"_qs, 2147483647, u"2147483647"_qs},
        {fieldGroesse, u"2147483648"_qs, 0, u"0"_qs}, // does not fit 32 bits
        {fieldRegionCode, u"-2"_qs, -2, u"-2"_qs},
    };
    for (const Case &c : cases) {
        TMovie m;
        m.SetField(c.index, c.text);
        EXPECT_EQ(m.GetIntField(c.index), c.value) << c.index << " " << c.text.toStdString();
        EXPECT_EQ(m.GetField(c.index), c.readBack) << c.index << " " << c.text.toStdString();
    }
    TMovie m;
    m.Nummer = 7;
    m.Disks = 2;
    EXPECT_EQ(m.GetField(fieldNummer), u"7"_qs);
    EXPECT_EQ(m.GetField(fieldDisks), u"2"_qs);
    // An index that is no integer field gives -1: a negative index, the text fields 1 and 50, an
    // index past the fields, and the picture index 99.
    for (int i : {-1, 1, 50, 51, 99})
        EXPECT_EQ(m.GetIntField(i), -1) << i;
}

TEST(TMovie, IndicesOutsideTheFieldsReadEmptyAndWriteNothing)
{
    TMovie m;
    // Writes to -1, 51 and 60 must be dropped without touching any field, as the loop below
    // checks.
    m.SetField(-1, u"x"_qs);
    m.SetField(51, u"x"_qs);
    m.SetField(60, u"x"_qs);
    for (int i = 0; i < FieldCount; ++i)
        EXPECT_EQ(m.GetField(i), IsIntegerField(i) ? u"0"_qs : QString()) << i;
    for (int i : {-1, 51, 99, 1000})
        EXPECT_TRUE(m.GetField(i).isEmpty()) << i;
}

TEST(TMovie, FieldNinetyNineIsThePictureFileOnly)
{
    TMovie m;
    m.Picture = QByteArray("stored");
    // Index 99 writes only PictureFile. The stored picture bytes stay, and reading the index gives
    // empty text.
    m.SetField(fieldPicture, u"cover.jpg"_qs);
    EXPECT_EQ(m.PictureFile, u"cover.jpg"_qs);
    EXPECT_EQ(m.Picture, QByteArray("stored"));
    EXPECT_TRUE(m.GetField(fieldPicture).isEmpty());
}

TEST(TMovie, TextFieldsKeepTheirValuesWhateverTheOrderOfWrites)
{
    // The text fields share one buffer; random writes of random lengths must
    // never disturb a neighbour.
    QRandomGenerator rng(4711);
    TMovie m;
    std::map<int, QString> expected;
    for (int round = 0; round < 3000; ++round) {
        int index = int(rng.bounded(FieldCount));
        if (IsIntegerField(index))
            continue;
        QString v;
        // About one write in four is empty, so fields shrink to nothing as well as grow.
        const int len = rng.bounded(4) == 0 ? 0 : int(rng.bounded(40));
        for (int k = 0; k < len; ++k)
            v += QChar(char16_t(u'a' + rng.bounded(26)));
        if (rng.bounded(10) == 0)
            v += u"  Größe "_qs; // no trimming
        m.SetField(index, v);
        // The map keeps the last value written to each index; indices never written must still
        // read empty.
        expected[index] = v;
    }
    for (int i = 0; i < FieldCount; ++i) {
        if (!IsIntegerField(i)) {
            EXPECT_EQ(m.GetField(i), expected.count(i) ? expected[i] : QString()) << i;
        }
    }
    // The named setters and getters reach the same storage as access by index.
    m.SetTitel(u"Named"_qs);
    EXPECT_EQ(m.GetField(fieldTitel), u"Named"_qs);
    m.SetField(fieldVerliehenSeit, u"01.02.2003"_qs);
    EXPECT_EQ(m.VerliehenSeit(), u"01.02.2003"_qs);
}

TEST(TMovie, AccessByNameIgnoresCase)
{
    TMovie m;
    m.SetInhalt(u"Die Handlung"_qs);
    // Name lookup ignores case. An unknown name reads empty, and writing to it changes nothing, as
    // the loop below shows.
    EXPECT_EQ(m.GetFieldByName(u"Inhalt"_qs), u"Die Handlung"_qs);
    EXPECT_EQ(m.GetFieldByName(u"iNHALT"_qs), u"Die Handlung"_qs);
    EXPECT_EQ(m.GetFieldByName(u"Beschreibung"_qs), QString());
    m.SetFieldByName(u"Beschreibung"_qs, u"x"_qs);
    for (int i = 0; i < FieldCount; ++i) {
        if (i != fieldInhalt) {
            EXPECT_EQ(m.GetField(i), IsIntegerField(i) ? u"0"_qs : QString()) << i;
        }
    }
    EXPECT_TRUE(m.PictureFile.isEmpty());
    // A name containing a space matches regardless of case, like the one-word names.
    m.SetFieldByName(u"verliehen SEIT"_qs, u"heute"_qs);
    EXPECT_EQ(m.VerliehenSeit(), u"heute"_qs);
    // An integer field written by name is parsed like text given to SetField.
    m.SetFieldByName(u"jahr"_qs, u"2001"_qs);
    EXPECT_EQ(m.Jahr, 2001);
}

TEST(TMovie, AssignCopiesStoredFieldsButNotNumberReservedOrFlags)
{
    TMovie src;
    // Integer field i gets 100+i and text field i gets "Wert i", so every value is distinct and a
    // mismatch points at its index.
    for (int i = 0; i < FieldCount; ++i)
        src.SetField(i, IsIntegerField(i) ? QString::number(100 + i) : u"Wert %1"_qs.arg(i));
    src.PictureFile = u".jpg"_qs;
    src.Picture = QByteArray("JPEGDATA");
    src.Reserved = u"src-reserved"_qs;
    src.IsCurrent = true;
    src.DiskNr = 3;

    TMovie dst;
    dst.Nummer = 5;
    dst.Reserved = u"mine"_qs;
    // With false, Assign copies every field from index 1 on and the picture. It keeps the target's
    // Nummer and Reserved and does not take IsCurrent or DiskNr.
    dst.Assign(src, false);
    EXPECT_EQ(dst.Nummer, 5);
    for (int i = 1; i < FieldCount; ++i)
        EXPECT_EQ(dst.GetField(i), src.GetField(i)) << i;
    EXPECT_EQ(dst.PictureFile, u".jpg"_qs);
    EXPECT_EQ(dst.Picture, QByteArray("JPEGDATA"));
    EXPECT_EQ(dst.Reserved, u"mine"_qs);
    EXPECT_FALSE(dst.IsCurrent);
    EXPECT_EQ(dst.DiskNr, 0);

    // With true, Nummer is copied too; the source's Nummer is 100, since index 0 received 100+0.
    dst.Assign(src, true);
    EXPECT_EQ(dst.Nummer, 100);

    // A source without a stored picture leaves the target's own picture.
    TMovie linked;
    linked.PictureFile = u"covers/a.png"_qs;
    TMovie keeper;
    keeper.Picture = QByteArray("own");
    // The source's Picture is empty, so the target keeps its own bytes while taking the link path.
    keeper.Assign(linked, false);
    EXPECT_EQ(keeper.Picture, QByteArray("own"));
    EXPECT_EQ(keeper.PictureFile, u"covers/a.png"_qs);
}

// Mode 1 follows IsCurrent, mode 2 SameMedium and mode 3 IsLent; modes 0 and 4 include the film in
// the first state tested.
TEST(TMovie, IsIncludedFollowsThePrintMode)
{
    TMovie m;
    m.IsCurrent = true;
    m.IsLent = true;
    EXPECT_TRUE(m.IsIncluded(1));
    EXPECT_FALSE(m.IsIncluded(2));
    EXPECT_TRUE(m.IsIncluded(3));
    EXPECT_TRUE(m.IsIncluded(0));
    EXPECT_TRUE(m.IsIncluded(4));
    m.IsCurrent = false;
    m.SameMedium = true;
    m.IsLent = false;
    EXPECT_FALSE(m.IsIncluded(1));
    EXPECT_TRUE(m.IsIncluded(2));
    EXPECT_FALSE(m.IsIncluded(3));
}

TEST(TMovie, PictureSize)
{
    const QString dir = TestSupport::makeTempDir(u"picsize"_qs);
    TestSupport::writeFile(dir + u"/cover.png"_qs, QByteArray(1234, 'x'));
    const QString before = QDir::currentPath();

    TMovie none;
    // A film with neither picture bytes nor a link measures 0.
    EXPECT_EQ(none.GetPictureSize(dir), 0);

    TMovie stored;
    stored.PictureFile = u".png"_qs;
    stored.Picture = QByteArray(1000, 'p');
    // A stored picture measures the length of its bytes, here 1000.
    EXPECT_EQ(stored.GetPictureSize(dir), 1000);
    EXPECT_EQ(QDir::currentPath(), before); // a stored picture never touches the current folder

    TMovie linked;
    linked.PictureFile = u"cover.png"_qs;
    // A relative link is resolved against dir and finds the 1234-byte file.
    EXPECT_EQ(linked.GetPictureSize(dir), 1234);
    // Resolved against the folder without making it the current one.
    EXPECT_EQ(QDir::currentPath(), before);

    TMovie missing;
    missing.PictureFile = u"nothere.png"_qs;
    // A link to a file that does not exist gives -1, which differs from the 0 for no picture at
    // all.
    EXPECT_EQ(missing.GetPictureSize(dir), -1);

    TMovie absolute;
    absolute.PictureFile = dir + u"/cover.png"_qs;
    // An absolute link needs no folder.
    EXPECT_EQ(absolute.GetPictureSize(QString()), 1234);

    // Without a folder a relative link is taken against the current folder.
    QDir::setCurrent(dir);
    EXPECT_EQ(linked.GetPictureSize(QString()), 1234);
    // Restores the current folder so later tests do not run inside the temporary one.
    QDir::setCurrent(before);
}

TEST(TMovie, PictureSizeOfLinksWrittenOnWindows)
{
    const QString dir = TestSupport::makeTempDir(u"picsizewin"_qs);
    QDir(dir).mkpath(u"covers"_qs);
    TestSupport::writeFile(dir + u"/covers/x.jpg"_qs, QByteArray(777, 'j'));
    // A file whose name holds the backslash must not be the one measured.
    TestSupport::writeFile(dir + u"/covers\\x.jpg"_qs, QByteArray(5, 'f'));
    const QString before = QDir::currentPath();

    TMovie m;
    m.PictureFile = u"covers\\x.jpg"_qs;
    // Backslashes in a link act as separators, so the 777-byte file inside covers is measured and
    // not the 5-byte file whose name holds the backslash.
    EXPECT_EQ(m.GetPictureSize(dir), 777);

    // Drives and shares of another system are not reachable, whatever the
    // current folder holds.
    for (const QString &link : {u"C:\\covers\\x.jpg"_qs, u"\\\\server\\covers\\x.jpg"_qs}) {
        // A file named after the literal link is created in dir, so a lookup that took the link as
        // a plain relative name would find 3 bytes instead of -1.
        TestSupport::writeFile(dir + u"/"_qs + link, QByteArray(3, 'd'));
        m.PictureFile = link;
        QDir::setCurrent(dir);
        EXPECT_EQ(m.GetPictureSize(dir), -1) << qPrintable(link);
        EXPECT_EQ(m.GetPictureSize(QString()), -1) << qPrintable(link);
    }
    QDir::setCurrent(before);
}

TEST(TMovie, SortKinds)
{
    for (int i : kIntegerFields)
        EXPECT_EQ(FieldSortKind(i), TSortKind::Integer) << i;
    EXPECT_EQ(FieldSortKind(fieldTitel), TSortKind::Text);
    EXPECT_EQ(FieldSortKind(fieldVerliehenSeit), TSortKind::Text);
    // 50 is the last field that sorts as text; 51 and the picture index 99 have no sort kind.
    EXPECT_EQ(FieldSortKind(50), TSortKind::Text);
    EXPECT_EQ(FieldSortKind(51), TSortKind::None);
    EXPECT_EQ(FieldSortKind(99), TSortKind::None);
}

namespace {
// Builds a list with one film per value in the given field, sorts by that field and returns the
// values in the resulting order.
QStringList sortedValues(const QStringList &values, int field)
{
    TMovieList list;
    for (const QString &v : values)
        list.AddNew()->SetField(field, v);
    list.SortByField(field);
    QStringList out;
    for (const TMoviePtr &m : list)
        out << m->GetField(field);
    return out;
}
}

TEST(TMovie, CompareAndSortByNumberTextAndNothing)
{
    // Integer fields compare as numbers, so 6 comes before 12 although "12" would precede "6" as
    // text.
    EXPECT_EQ(sortedValues({u"18"_qs, u"6"_qs, u"16"_qs, u"12"_qs}, fieldFSK),
              (QStringList{u"6"_qs, u"12"_qs, u"16"_qs, u"18"_qs}));
    EXPECT_EQ(sortedValues({u"-5"_qs, u"3"_qs, u"-7"_qs}, fieldNummer), (QStringList{u"-7"_qs, u"-5"_qs, u"3"_qs}));
    // Laenge sorts as text, so "1:30:00" comes before "95" by its first character, and both come
    // before a letter.
    EXPECT_EQ(sortedValues({u"Ende"_qs, u"95"_qs, u"1:30:00"_qs}, fieldLaenge),
              (QStringList{u"1:30:00"_qs, u"95"_qs, u"Ende"_qs}));
    // Case is ignored; an empty text comes first.
    EXPECT_EQ(sortedValues({u"banane"_qs, u""_qs, u"Apfel"_qs, u"Citrus"_qs, u""_qs}, fieldTitel),
              (QStringList{u""_qs, u""_qs, u"Apfel"_qs, u"banane"_qs, u"Citrus"_qs}));

    // Texts equal but for case keep their order.
    EXPECT_EQ(sortedValues({u"abc"_qs, u"ABC"_qs, u"Abc"_qs}, fieldTitel),
              (QStringList{u"abc"_qs, u"ABC"_qs, u"Abc"_qs}));
    // With the order reversed the result is reversed too, which shows a stable sort rather than a
    // preference for one case.
    EXPECT_EQ(sortedValues({u"ABC"_qs, u"abc"_qs}, fieldTitel), (QStringList{u"ABC"_qs, u"abc"_qs}));

    TMovieList list;
    for (int n : {3, 1, 2})
        list.AddNew()->Nummer = n;
    // Index 60 has no sort kind, so sorting leaves the order 3, 1, 2 as it was.
    list.SortByField(60);
    EXPECT_EQ(list[0]->Nummer, 3);
    EXPECT_EQ(list[2]->Nummer, 2);
}

TEST(TMovie, TextSortFollowsTheUserLocale)
{
    LocaleGuard guard;
    const QStringList titles = {u"Zorro"_qs, u"Ärger"_qs, u"apfel"_qs, u"Birne"_qs, u"Öl"_qs, u"oma"_qs};
    // German, and so also the plain "C" locale, which names no language.
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        // The sort reads the default locale, so setting it here changes the order the list
        // produces.
        QLocale::setDefault(locale);
        EXPECT_EQ(sortedValues(titles, fieldTitel),
                  (QStringList{u"apfel"_qs, u"Ärger"_qs, u"Birne"_qs, u"Öl"_qs, u"oma"_qs, u"Zorro"_qs}))
            << locale.name().toStdString();
    }
    // Swedish puts Ä and Ö after Z.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(sortedValues(titles, fieldTitel),
              (QStringList{u"apfel"_qs, u"Birne"_qs, u"oma"_qs, u"Zorro"_qs, u"Ärger"_qs, u"Öl"_qs}));
}

TEST(TMovie, TextSortAgreesWithTheProgramsTextOrderPairByPair)
{
    // The sort works on precomputed keys; its order must be the one the
    // rest of the program compares by, and equal titles keep their order.
    LocaleGuard guard;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // The same seed for each locale gives both locales the same 400 titles.
        QRandomGenerator rng(99);
        // Case pairs, umlauts, ß, space, digit and hyphen are where collation differs most from
        // plain code-point order.
        const QString alphabet = u"aAbBäÄoOöÖsßzZ 1-"_qs;
        TMovieList list;
        for (int i = 0; i < 400; ++i) {
            QString t;
            for (int k = int(rng.bounded(6)); k > 0; --k)
                t += alphabet.at(int(rng.bounded(alphabet.size())));
            TMovie *m = list.AddNew();
            m->SetTitel(t);
            // Nummer records the insertion order for the stability check below.
            m->Nummer = i;
        }
        list.SortByField(fieldTitel);
        for (int i = 1; i < list.Count(); ++i) {
            const QString &a = list[i - 1]->Titel(), &b = list[i]->Titel();
            // Empty titles sort first, so a pair with an empty title is ordered by emptiness
            // alone, e.g. ("", "a") gives 0 - 1 = -1; otherwise TTextCollation::Compare decides.
            const int order = a.isEmpty() || b.isEmpty() ? int(!a.isEmpty()) - int(!b.isEmpty())
                                                         : TTextCollation::Compare(a, b);
            ASSERT_LE(order, 0) << locale.name().toStdString() << " " << a.toStdString() << " / " << b.toStdString();
            if (order == 0) {
                // Titles that compare equal must still appear in insertion order.
                ASSERT_LT(list[i - 1]->Nummer, list[i]->Nummer) << a.toStdString() << " / " << b.toStdString();
            }
        }
    }
}
