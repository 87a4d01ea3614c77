#include "report/TfrExpression.h"
#include "report/TfrTextTemplate.h"
#include "report/TfrValue.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Variables as a host hands them over (mostly texts); totals over a small
// list of lengths.
struct FakeContext : TfrExpressionContext
{
    QMap<QString, QVariant> vars{
        {QStringLiteral("Titel"), QStringLiteral("Alien")},
        {QStringLiteral("Laenge"), QStringLiteral("117")},
        {QStringLiteral("Groesse"), QStringLiteral("1.234,5 MB")},
        {QStringLiteral("Verliehen seit"), QStringLiteral("01.02.2024")},
        {QStringLiteral("Verliehen an"), QString()},
        {QStringLiteral("Jahr"), QStringLiteral("1979")},
        {QStringLiteral("DiskNr"), 2},
        {QStringLiteral("Lücke"), QStringLiteral("unbekannt")},
        {QStringLiteral("Dauer"), QStringLiteral("120 Min.")},
        {QStringLiteral("Ende"), QStringLiteral("31.12.2024")},
        {QStringLiteral("Zeitpunkt"), QDateTime(QDate(2024, 3, 31), QTime(1, 30))},
    };
    QStringList lengths{QStringLiteral("120 Min."), QStringLiteral("1.234"), QString(), QStringLiteral("nix"),
                        QStringLiteral("96")};
    // Dates of different kinds (a date, texts that are dates, none, a text
    // that is none) and titles, one per record.
    QVariantList dates{QDate(2023, 12, 31), QStringLiteral("01.02.2024"), QString(), QStringLiteral("15.06.2022"),
                       QStringLiteral("bald")};
    QStringList titles{QStringLiteral("Zorn"), QStringLiteral("Ärger"), QString(), QStringLiteral("apfel"),
                       QStringLiteral("Öl")};
    int record = -1;

    TfrValue Variable(const QString &name) override
    {
        if (record >= 0 && name == QLatin1String("Laenge"))
            return TfrValue::FromText(lengths.at(record));
        if (record >= 0 && name == QLatin1String("Datum"))
            return TfrValue::FromVariant(dates.at(record));
        if (record >= 0 && name == QLatin1String("Titel"))
            return TfrValue::FromText(titles.at(record));
        return TfrValue::FromVariant(vars.value(name));
    }
    TfrValue Aggregate(const TfrExpression &expr, int node) override
    {
        TfrAggregate total(expr.AggregateOf(node));
        const int arg = expr.AggregateArgument(node);
        for (record = 0; record < lengths.size(); ++record)
            if (arg < 0)
                total.AddRecord();
            else
                total.Add(expr.EvaluateNode(arg, *this));
        record = -1;
        return total.Result();
    }
    QDateTime Now() override { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }
};

QString eval(const QString &text)
{
    const auto e = TfrExpression::Parse(text);
    if (!e)
        return QStringLiteral("FEHLER: ") + e.Reason();
    FakeContext ctx;
    return (*e)->Evaluate(ctx).ToText();
}

struct Row {
    const char *expr;
    const char *value;
};

} // namespace

TEST(TfrExpression, ValuesOfExpressions)
{
    const Row rows[] = {
        // literals and arithmetic; '.' is the point in expressions
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3,5"},
        {"7 div 2", "3"},
        {"-7 mod 3", "-1"},
        {"2.5 * 2", "5"},
        {"-(3)", "-3"},
        {"1 / 0", ""},
        // host texts read as numbers by the German rule
        {"Laenge + 3", "120"},
        {"VAL(Groesse) * 2", "2469"},
        {"[Laenge] - 17", "100"},
        {"DiskNr * 10", "20"},
        {"Lücke * 2", ""},
        // every operator reads a text that starts with a number as that
        // number, '+' too; '+' joins only where a side has no number
        {"Dauer + 10", "130"},
        {"Dauer - 20", "100"},
        {"Dauer * 2", "240"},
        {"10 + Dauer", "130"},
        {"Groesse + 0.5", "1235"},
        {"Lücke + 1", "unbekannt1"},
        {"'Folge ' + DiskNr", "Folge 2"},
        {"DiskNr + '. Folge'", "2. Folge"},
        {"Jahr + ' - ' + Titel", "1979 - Alien"},
        // a date plus days, also a text that is a date (more below)
        {"[Verliehen seit] + 1", "02.02.2024"},
        {"#31.12.2024# + 1", "01.01.2025"},
        // '+' joins texts, '&' always joins
        {"Titel + ' (' + Jahr + ')'", "Alien (1979)"},
        {"Jahr & 1", "19791"},
        {"'it''s'", "it's"},
        // comparisons and logic
        {"Laenge > 100", "1"},
        {"'10' < '9'", "0"},
        {"'b' > 'a' and not (1 = 2)", "1"},
        {"Laenge = 117 or Nix", "1"},
        {"#01.02.2024# = [Verliehen seit]", "1"},
        {"#01.02.2024# < #31.12.2023#", "0"},
        {"Nix", ""},
        // functions; names ignore case
        {"IF([Verliehen an] = '', 'da', 'weg')", "da"},
        {"if(Laenge > 200, 'lang', 'kurz')", "kurz"},
        {"FORMATFLOAT('#,##0.00', 1234.5)", "1.234,50"},
        {"FORMATFLOAT('0.#', 2)", "2"},
        {"FORMATFLOAT('0', 1234.5)", "1235"},
        {"FORMATFLOAT('#,##0', 1234.5)", "1.235"},
        {"FORMATFLOAT('0.#', 1234.5)", "1234,5"},
        {"FORMATDATETIME('ddd dddd mmm mmmm', #05.03.2024#)", "Di. Dienstag März März"},
        {"FORMATFLOAT('#,##0 Min.', Laenge * 100)", "11.700 Min."},
        {"FORMATDATETIME('dd.mm.yyyy', [Verliehen seit])", "01.02.2024"},
        {"FORMATDATETIME('d. mmmm yyyy, hh:nn', DATE() + 1)", "6. März 2024, 00:00"},
        {"FORMATDATETIME('hh:mm', TIME())", "14:07"},
        {"STR(3.25)", "3,25"},
        {"COPY(Titel, 2, 3)", "lie"},
        {"COPY(Titel, 9, 3)", ""},
        {"LENGTH(Titel)", "5"},
        {"UPPERCASE(Titel) + LOWERCASE('XY')", "ALIENxy"},
        {"TRIM('  a b  ')", "a b"},
        {"POS('ie', Titel)", "3"},
        {"DATE()", "05.03.2024"},
        {"TIME()", "14:07:09"},
        // totals: values without a number are left out, not counted as 0
        {"SUM(Laenge)", "1450"},
        {"COUNT()", "5"},
        {"COUNT(Laenge)", "4"},
        {"AVG(Laenge)", "483,3333333333"},
        {"MIN(Laenge)", "96"},
        {"MAX(Laenge) - MIN(Laenge)", "1138"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

// A date has no number: with a number it moves by days, two dates give the
// days between them, and nothing else is calculated with it (a field such as
// "01.02.2024" would otherwise be the number 1,02).
TEST(TfrExpression, DatesInArithmetic)
{
    const Row rows[] = {
        // date + n, n + date, date - n: a date that many days later or before
        {"[Verliehen seit] + 1", "02.02.2024"},
        {"1 + [Verliehen seit]", "02.02.2024"},
        {"[Verliehen seit] - 1", "31.01.2024"},
        {"5 + #31.12.2024#", "05.01.2025"},
        {"#31.12.2024# + 5", "05.01.2025"},
        {"#01.03.2024# - 1", "29.02.2024"},
        {"Ende + '2 Tage'", "02.01.2025"},
        {"#31.12.2024# + 1.5", "01.01.2025"},
        {"FORMATDATETIME('d. mmmm', [Verliehen seit] + 30)", "2. März"},
        // date - date: the days between, a number to calculate with
        {"DATE() - [Verliehen seit]", "33"},
        {"[Verliehen seit] - DATE()", "-33"},
        {"Ende - [Verliehen seit]", "334"},
        {"#31.12.2024# - #01.01.2024#", "365"},
        {"(DATE() - [Verliehen seit]) * 2", "66"},
        {"#31.12.2024 18:00# - #31.12.2024#", "0,75"},
        // a date and time moves by days and fractions of days
        {"Zeitpunkt + 1", "01.04.2024 01:30:00"},
        {"Zeitpunkt + 0.25", "31.03.2024 07:30:00"},
        {"Zeitpunkt - 0.5", "30.03.2024 13:30:00"},
        // a time of day stays a time: the clock goes round
        {"TIME() + 1", "14:07:09"},
        {"TIME() + 1 / 24", "15:07:09"},
        {"TIME() - 1 / 24", "13:07:09"},
        {"TIME() + 0.5", "02:07:09"},
        {"TIME() - TIME()", "0"},
        // an empty side leaves the result empty, as with numbers
        {"DATE() - [Verliehen an]", ""},
        {"[Verliehen an] + DATE()", ""},
        {"[Verliehen seit] + [Verliehen an]", ""},
        // '+' with a text that has no number joins, as for numbers
        {"[Verliehen seit] + ' bis heute'", "01.02.2024 bis heute"},
        {"#31.12.2024# + #01.01.2025#", "31.12.202401.01.2025"},
        // nothing else calculates with a date
        {"100 - [Verliehen seit]", ""},
        {"[Verliehen seit] * 2", ""},
        {"[Verliehen seit] / 2", ""},
        {"[Verliehen seit] div 2", ""},
        {"[Verliehen seit] mod 2", ""},
        {"-[Verliehen seit]", ""},
        {"-DATE()", ""},
        // a text that is not a date as a whole is read as a number
        {"'01.02.2024 ab' + 1", "2,02"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

// '+' adds two numbers and joins a text without a number; an empty side is
// an unknown value, which leaves a sum empty, but joins to a text.
TEST(TfrExpression, PlusWithAnEmptySide)
{
    const Row rows[] = {
        {"[Verliehen an] + 5", ""},
        {"5 + [Verliehen an]", ""},
        {"Dauer + [Verliehen an]", ""},
        {"[Verliehen an] + [Verliehen an]", ""},
        {"'Folge ' + [Verliehen an]", "Folge "},
        {"[Verliehen an] + 'x'", "x"},
        {"Lücke + [Verliehen an]", "unbekannt"},
        {"Lücke + 1", "unbekannt1"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

// MINUTES reads a running time as the main window's total does: "h:mm[:ss]"
// or whole minutes up to the first blank, under a day; nothing else.
TEST(TfrExpression, MinutesReadRunningTimesAsTheMainWindowDoes)
{
    const Row rows[] = {
        {"MINUTES('95')", "95"},
        {"MINUTES('95 min')", "95"},
        {"MINUTES('1:36:00')", "96"},
        {"MINUTES(' 1:36:30 ')", "96,5"},
        {"MINUTES('0:45')", "45"},
        {"MINUTES('0')", "0"},
        {"MINUTES('1439')", "1439"},
        {"MINUTES('1440')", ""},
        {"MINUTES('24:00')", ""},
        {"MINUTES('7,5')", ""},
        {"MINUTES('1.005')", ""},
        {"MINUTES('95min')", ""},
        {"MINUTES(' 95')", ""},
        {"MINUTES('unbekannt')", ""},
        {"MINUTES('')", ""},
        {"MINUTES(95)", "95"},
        {"MINUTES(TIME())", "847,15"},
        {"minutes(Dauer) + 1", "121"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

// Texts compare in German order, as group sorting orders them: umlauts
// beside their base letters, small and capital letters together.
TEST(TfrExpression, TextsCompareInGermanOrder)
{
    const Row rows[] = {
        {"'Ärger' < 'Zorn'", "1"},
        {"'Zorn' > 'Ärger'", "1"},
        {"'Öl' < 'Pilz'", "1"},
        {"'Apfel' < 'Ärger'", "1"},
        {"'apfel' < 'Birne'", "1"},
        {"'Birne' > 'apfel'", "1"},
        {"'Straße' < 'Strauch'", "1"},
        {"'a' = 'A'", "0"},
        {"'Ärger' = 'Ärger'", "1"},
        {"'Ärger' <> 'Arger'", "1"},
        {"'' < 'a'", "1"},
        // numbers as numbers, dates as dates
        {"'9' < '10'", "1"},
        {"#01.02.2024# > '31.12.2023'", "1"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

// MIN and MAX keep the kind of the values: dates as dates (a text that is
// no date is left out), texts in German order, numbers as numbers.
TEST(TfrExpression, MinAndMaxKeepTheKindOfTheValues)
{
    const Row rows[] = {
        {"MIN(Datum)", "15.06.2022"},
        {"MAX(Datum)", "01.02.2024"},
        {"FORMATDATETIME('yyyy', MIN(Datum))", "2022"},
        {"MIN(Titel)", "apfel"},
        {"MAX(Titel)", "Zorn"},
        {"MIN(Laenge)", "96"},
        {"MAX(Laenge)", "1234"},
        {"MIN(Nichts)", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(eval(QString::fromUtf8(r.expr)), QString::fromUtf8(r.value)) << r.expr;
}

TEST(TfrExpression, BadExpressionsGiveAGermanReason)
{
    const Row rows[] = {
        {"", "leer"},
        {"1 +", "endet zu früh"},
        {"(1 + 2", "\")\" fehlt"},
        {"'offen", "nicht abgeschlossen"},
        {"#32.13.2024#", "kein gültiges Datum"},
        {"FOO(1)", "Funktion \"FOO\" gibt es nicht"},
        {"COPY('a')", "COPY erwartet 3 Argument(e), nicht 1"},
        {"SUM(SUM(Laenge))", "nicht innerhalb einer anderen Summenfunktion"},
        {"1 2", "Unerwartetes Zeichen \"2\" an Stelle 3"},
        {"Titel $", "Unerwartetes Zeichen \"$\""},
        {"[Titel", "\"]\" fehlt"},
    };
    for (const Row &r : rows) {
        const Checked<void> check = TfrExpression::Check(QString::fromUtf8(r.expr));
        const QString &error = check.Reason();
        EXPECT_FALSE(check) << r.expr;
        EXPECT_TRUE(error.contains(QString::fromUtf8(r.value))) << r.expr << " -> " << error.toStdString();
    }
}

TEST(TfrExpression, HostileNestingAndLengthAreRefusedNotRecursed)
{
    EXPECT_TRUE(TfrExpression::Check(QString(200, QLatin1Char('(')) + QStringLiteral("1") + QString(200, QLatin1Char(')')))
                    .Reason()
                    .contains(QStringLiteral("zu tief verschachtelt")));
    EXPECT_TRUE(TfrExpression::Check(QString(200, QLatin1Char('-')) + QStringLiteral("1"))
                    .Reason()
                    .contains(QStringLiteral("zu tief verschachtelt")));
    EXPECT_TRUE(TfrExpression::Check(QStringLiteral("not ").repeated(200) + QStringLiteral("1"))
                    .Reason()
                    .contains(QStringLiteral("zu tief verschachtelt")));
    EXPECT_TRUE(TfrExpression::Check(QStringLiteral("IF(").repeated(100) + QStringLiteral("1"))
                    .Reason()
                    .contains(QStringLiteral("zu tief verschachtelt")));
    EXPECT_TRUE(TfrExpression::Check(QStringLiteral("1+").repeated(3000) + QStringLiteral("1"))
                    .Reason()
                    .contains(QStringLiteral("länger als")));
    // Nesting within the bound still works.
    EXPECT_EQ(eval(QString(30, QLatin1Char('(')) + QStringLiteral("2") + QString(30, QLatin1Char(')'))),
              QStringLiteral("2"));
    // A long flat chain within the length bound evaluates.
    EXPECT_EQ(eval(QStringLiteral("1+").repeated(1900) + QStringLiteral("1")), QStringLiteral("1901"));
}

namespace {

// Text nested n levels deep by one kind of nesting, or by all kinds in turn.
QString nested(const char *kind, int n)
{
    static const struct {
        const char *open, *close;
    } kinds[] = {{"(", ")"}, {"-", ""}, {"+", ""}, {"not ", ""}, {"TRIM(", ")"}, {"IF(1, ", ", 0)"}};
    QString open, close;
    for (int i = 0; i < n; ++i) {
        // Mixed in an order the grammar allows: "not" only where an
        // expression starts, not after a sign.
        static const int mixed[] = {0, 3, 1, 2, 4, 5};
        const int k = qstrcmp(kind, "mixed") == 0 ? mixed[i % 6]
                    : qstrcmp(kind, "(") == 0     ? 0
                    : qstrcmp(kind, "-") == 0     ? 1
                    : qstrcmp(kind, "+") == 0     ? 2
                    : qstrcmp(kind, "not") == 0   ? 3
                    : qstrcmp(kind, "TRIM") == 0  ? 4
                                                  : 5;
        open += QLatin1String(kinds[k].open);
        close.prepend(QLatin1String(kinds[k].close));
    }
    return open + QStringLiteral("1") + close;
}

} // namespace

// The bound is MaxDepth levels, whatever the kind of nesting: each pair of
// parentheses, sign, "not" and function call is one level.
TEST(TfrExpression, NestingUpToTheBoundIsReadAndOneMoreIsRefused)
{
    for (const char *kind : {"(", "-", "+", "not", "TRIM", "IF", "mixed"}) {
        const QString deepest = nested(kind, TfrExpression::MaxDepth);
        EXPECT_TRUE(TfrExpression::Check(deepest)) << kind << ": " << TfrExpression::Check(deepest).Reason().toStdString();
        EXPECT_TRUE(TfrExpression::CheckBounds(deepest)) << kind;
        EXPECT_TRUE(TfrTextTemplate::CheckLines(QStringLiteral("Feld"), {QLatin1Char('[') + deepest + QLatin1Char(']')}))
            << kind;
        const QString tooDeep = nested(kind, TfrExpression::MaxDepth + 1);
        EXPECT_EQ(TfrExpression::Check(tooDeep).Reason(), QStringLiteral("Der Ausdruck ist zu tief verschachtelt.")) << kind;
        EXPECT_EQ(TfrExpression::CheckBounds(tooDeep).Reason(), QStringLiteral("Der Ausdruck ist zu tief verschachtelt."))
            << kind;
    }
    EXPECT_EQ(eval(nested("(", TfrExpression::MaxDepth)), QStringLiteral("1"));
    EXPECT_EQ(eval(nested("-", TfrExpression::MaxDepth)), QStringLiteral("1"));
}

// The bounds alone: a text that is no expression but keeps to them passes.
TEST(TfrExpression, BoundsAreCheckedApartFromTheGrammar)
{
    EXPECT_TRUE(TfrExpression::CheckBounds(QStringLiteral("Verliehen seit")));
    EXPECT_TRUE(TfrExpression::CheckBounds(QStringLiteral("1 +")));
    EXPECT_EQ(TfrExpression::CheckBounds(QString(TfrExpression::MaxLength + 1, QLatin1Char('a'))).Reason(),
              QStringLiteral("Der Ausdruck ist länger als 4000 Zeichen."));
    EXPECT_TRUE(TfrExpression::CheckBounds(QString(TfrExpression::MaxLength, QLatin1Char('a'))));
}

TEST(TfrValue, NumbersAreReadTheGermanWay)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.234", true, 1234},      {"1.234.567", true, 1234567}, {"1.234,5", true, 1234.5},
        {"1234,5", true, 1234.5},   {"1.5", true, 1.5},           {"1.2345", true, 1.2345},
        {"120 Min.", true, 120},    {"  -3 ", true, -3},          {"+4", true, 4},
        {"7,5/10", true, 7.5},      {"", false, 0},               {"Min. 120", false, 0},
        {",5", false, 0},           {"-", false, 0},
    };
    for (const Case &c : cases) {
        double v = -99;
        EXPECT_EQ(TfrValue::ReadNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(TfrValue, FloatAndDateFormats)
{
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("#,##0.00"), -1234567.891), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("0.00"), -0.001), QStringLiteral("0,00"));
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("#.##"), 0.5), QStringLiteral(",5")); // '#' digits are optional
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("0.##"), 0.5), QStringLiteral("0,5"));
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("000"), 7), QStringLiteral("007"));
    EXPECT_EQ(TfrValue::FormatFloat(QStringLiteral("Summe: #,##0 Min."), 12345), QStringLiteral("Summe: 12.345 Min."));
    const QDateTime dt(QDate(2024, 12, 1), QTime(9, 5, 3));
    EXPECT_EQ(TfrValue::FormatDateTime(QStringLiteral("dddd, d.m.yy"), dt), QStringLiteral("Sonntag, 1.12.24"));
    EXPECT_EQ(TfrValue::FormatDateTime(QStringLiteral("h:nn:ss 'Uhr'"), dt), QStringLiteral("9:05:03 Uhr"));
    EXPECT_EQ(TfrValue::FormatDateTime(QStringLiteral("mmm yyyy"), dt), QStringLiteral("Dez. 2024"));
}

TEST(TfrTextTemplate, FieldsAreNamesOrExpressionsAndBadOnesNameTheObject)
{
    const TfrTextTemplate t(QStringLiteral("[Verliehen seit] / [IF([Verliehen an] <> '', 'ja', 'nein')] [x"));
    ASSERT_EQ(t.Fields().size(), 2u);
    EXPECT_TRUE(t.Fields()[0].plainName);
    EXPECT_FALSE(t.Fields()[0].expr); // "Verliehen seit" is no expression: a name
    EXPECT_TRUE(t.Fields()[1].expr);
    EXPECT_EQ(t.Parts().back().literal, QStringLiteral(" [x"));
    EXPECT_EQ(t.FirstError(), nullptr);

    EXPECT_EQ(TfrTextTemplate::CheckLines(QStringLiteral("Summe"), {QStringLiteral("ok [Titel]"),
                                                                    QStringLiteral("[SUM(Laenge]")})
                  .Reason(),
              QStringLiteral("Fehler im Objekt \"Summe\" bei \"[SUM(Laenge]\": Nach den Argumenten von SUM fehlt \")\"."));
    EXPECT_TRUE(TfrTextTemplate::CheckLines(QStringLiteral("a"), {QStringLiteral("[siehe Anhang] [PAGE#]")}));
    EXPECT_TRUE(TfrTextTemplate::CheckCondition(QStringLiteral("Genre")));
    EXPECT_TRUE(TfrTextTemplate::CheckCondition(QString()));
    EXPECT_TRUE(TfrTextTemplate::CheckCondition(QStringLiteral("COPY(Titel, 1")).Reason().startsWith(
        QStringLiteral("Fehler in der Gruppenbedingung \"COPY(Titel, 1\": ")));
}

// Every kind of nesting past the bound is the same error in a text field,
// also when the field holds name characters only, which otherwise make an
// unknown name that prints nothing.
TEST(TfrTextTemplate, NestingPastTheBoundIsAnErrorWhateverTheNesting)
{
    const struct {
        const char *what;
        QString content;
    } rows[] = {
        {"parentheses", QString(100, QLatin1Char('(')) + QStringLiteral("1") + QString(100, QLatin1Char(')'))},
        {"minus signs", QString(100, QLatin1Char('-')) + QStringLiteral("1")},
        {"minus signs with blanks", QStringLiteral("- ").repeated(100) + QStringLiteral("1")},
        {"not", QStringLiteral("not ").repeated(100) + QStringLiteral("1")},
        {"functions", QStringLiteral("TRIM(").repeated(100) + QStringLiteral("1") + QString(100, QLatin1Char(')'))},
    };
    for (const auto &r : rows) {
        const QString error =
            TfrTextTemplate::CheckLines(QStringLiteral("Feld"), {QLatin1Char('[') + r.content + QLatin1Char(']')}).Reason();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Fehler im Objekt \"Feld\"")) && error.contains(QStringLiteral("zu tief verschachtelt")))
            << r.what << ": " << error.toStdString();
    }
    // Name characters within the bound stay an unknown name.
    EXPECT_TRUE(TfrTextTemplate::CheckLines(QStringLiteral("Feld"), {QStringLiteral("[Nr. 1-2]")}));
}
