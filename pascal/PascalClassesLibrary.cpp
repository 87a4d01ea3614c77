// The classes scripts can create: TObject, Exception, TStrings/TStringList.
// Deliberately no file access (LoadFromFile and friends): scripts come from
// the internet.
#include "core/TTextCollation.h"
#include "pascal/PascalError.h"
#include "pascal/PascalInterpreter.h"
#include "pascal/PascalLibrary.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

// Objects created by TObject.Create; they add no members to PObject.
class PPlainObject : public PObject
{
public:
    QString className() const override { return QStringLiteral("TObject"); }
};

// The exception classes of the system and Classes libraries with their
// parents, so that `on E: EIntError do` also catches an EDivByZero.
struct ExceptionClass
{
    const char *name;
    const char *parent;
};
// Lookup is by name, so the order of the entries does not matter; only Exception has no parent.
constexpr ExceptionClass kExceptionClasses[] = {
    {"Exception", nullptr},
    {"EAbort", "Exception"},
    {"EConvertError", "Exception"},
    {"EListError", "Exception"},
    {"EStringListError", "Exception"},
    {"EVariantError", "Exception"},
    {"EVariantTypeCastError", "EVariantError"},
    {"EExternal", "Exception"},
    {"EAccessViolation", "EExternal"},
    {"EStackOverflow", "EExternal"},
    {"EIntError", "EExternal"},
    {"EDivByZero", "EIntError"},
    {"ERangeError", "EIntError"},
    {"EIntOverflow", "EIntError"},
    {"EMathError", "EExternal"},
    {"EInvalidOp", "EMathError"},
    {"EZeroDivide", "EMathError"},
    {"EOverflow", "EMathError"},
};

// Parent of a class, by lower-case name; a class the table does not know
// (one a host made up) counts as derived from Exception.
QString exceptionParent(const QString &lower)
{
    // The search ignores case. Exception's null parent yields an empty string, which ends the
    // parent walk in inheritsFrom.
    for (const ExceptionClass &c : kExceptionClasses)
        if (lower.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.parent ? QString::fromLatin1(c.parent).toLower() : QString();
    return QStringLiteral("exception");
}

class PException : public PObject
{
public:
    PException(QString cls, QString msg) : m_class(std::move(cls)), message(std::move(msg)) {}
    QString className() const override { return m_class; }
    bool inheritsFrom(const QString &lower) const override
    {
        // The argument is compared as given, so it must be lower case. For an EDivByZero asked
        // about "eexternal": edivbyzero, then einterror, then eexternal, which matches. An unknown
        // class walks to exception and then stops at the empty string.
        for (QString c = m_class.toLower(); !c.isEmpty(); c = exceptionParent(c))
            if (c == lower)
                return true;
        return PObject::inheritsFrom(lower);
    }
    bool hasMember(int atom) const override { return atom == PAtoms::Message || PObject::hasMember(atom); }
    bool getProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, PValue &out) override
    {
        // Message is readable only without arguments; every other read goes to PObject.
        if (atom == PAtoms::Message && argc == 0) {
            out = PValue(message);
            return true;
        }
        return PObject::getProperty(in, atom, args, argc, out);
    }
    bool setProperty(PascalInterpreter &, int atom, const PValue *, int argc, const PValue &v) override
    {
        // Only Message can be written; every other property reports false.
        if (atom != PAtoms::Message || argc != 0)
            return false;
        message = v.toString();
        return true;
    }

    QString m_class;
    QString message;
};

class PStringList : public PObject
{
public:
    QString className() const override { return QStringLiteral("TStringList"); }
    bool inheritsFrom(const QString &lower) const override
    {
        // Answers to both TStrings and TStringList, so `is TStrings` holds for either kind of
        // list.
        return lower == QLatin1String("tstrings") || lower == QLatin1String("tstringlist") || PObject::inheritsFrom(lower);
    }
    bool hasMember(int atom) const override
    {
        // A range test: it holds only while the atoms of all list members lie between Add and
        // QuoteChar and no other atom does.
        return (atom >= PAtoms::Add && atom <= PAtoms::QuoteChar) || PObject::hasMember(atom);
    }
    void release() override { items.clear(); }
    qint64 memoryBytes() const override
    {
        // Each entry: its place in the list, and a text of its own block with
        // Qt's header and the allocator's rounding (about 32 bytes), which for
        // millions of tiny lines is most of what they cost.
        constexpr qint64 BlockBytes = 32;
        // Each slot of the list counts sizeof(QString), and each item with storage counts its
        // capacity in QChars plus a 32-byte block; an item with capacity 3 adds 6 + 32 = 38 bytes.
        // Empty items without storage count only their slot.
        qint64 total = qint64(items.capacity()) * qint64(sizeof(QString));
        for (const QString &item : items)
            if (item.capacity() > 0)
                total += qint64(item.capacity()) * qint64(sizeof(QChar)) + BlockBytes;
        return total;
    }

    // 4 Mi characters (4,194,304) of total item text; above that, sort() compares through the
    // collator instead of building sort keys.
    static constexpr qsizetype KeyedSortMaxChars = 4 * 1024 * 1024;

    Qt::CaseSensitivity cs() const { return caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }
    // The program's text order, as a list sorts on the user's desktop (on a
    // German one umlauts beside their base letters, not after 'z').
    int compare(const QString &a, const QString &b) const { return TTextCollation::Compare(a, b, cs()); }
    // Equal under that order. Lookups in unsorted lists mostly miss; on
    // plain ASCII text the ordinal comparison already decides, and the
    // collator, several times slower, is asked only about other letters.
    bool same(const QString &a, const QString &b) const
    {
        // Strings that are equal ordinally under the case setting match at once. Only characters
        // 32 to 127 count as ASCII, so a tab in either string sends the pair to the collator.
        if (QString::compare(a, b, cs()) == 0)
            return true;
        auto ascii = [](const QString &s) {
            return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 128; });
        };
        return !(ascii(a) && ascii(b)) && compare(a, b) == 0;
    }

    // On a hit it keeps moving left, so it returns the first equal item. With ["a","b","b","c"]
    // and "b": mid 1 matches, hi becomes 0; mid 0 is less, lo becomes 1; it returns 1.
    int find(const QString &s, bool &found) const
    {
        // binary search in a sorted list: position of s or where it belongs
        int lo = 0, hi = int(items.size()) - 1;
        found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = compare(items.at(mid), s);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0)
                    found = true;
            }
        }
        return lo;
    }
    int indexOf(const QString &s) const
    {
        // A sorted list is searched with find, which assumes the items are in collation order as
        // add, setText and the Sorted setter leave them.
        if (sorted) {
            bool found = false;
            const int i = find(s, found);
            return found ? i : -1;
        }
        for (int i = 0; i < items.size(); ++i)
            if (same(items.at(i), s))
                return i;
        return -1;
    }
    int indexOfName(const QString &name) const
    {
        // Always linear, even in a sorted list. Only the text before the first '=' is compared, so
        // "Key=Val" matches "key" when case is ignored; items without '=' are skipped.
        for (int i = 0; i < items.size(); ++i) {
            const int eq = int(items.at(i).indexOf(QLatin1Char('=')));
            if (eq >= 0 && same(items.at(i).left(eq), name))
                return i;
        }
        return -1;
    }
    int add(PascalInterpreter &in, const QString &s)
    {
        // The item count and memory budgets are checked before the list changes.
        in.checkItems(qint64(items.size()) + 1);
        in.noteAllocation(qint64(s.size()) * qint64(sizeof(QChar)));
        if (!sorted) {
            items.append(s);
            return int(items.size()) - 1;
        }
        bool found = false;
        const int at = find(s, found);
        // dupIgnore (0) returns the existing index without adding. dupAccept (1) falls through and
        // inserts before the equal items: adding "b" to ["a","b","c"] inserts at 1. An unsorted
        // list ignores this setting.
        if (found) {
            if (duplicates == 0)
                return at;
            if (duplicates == 2)
                in.fail(QStringLiteral("Die Stringliste erlaubt keine Duplikate"), QStringLiteral("EStringListError"));
        }
        items.insert(at, s);
        return at;
    }
    void sort()
    {
        // With sort keys each of the n log n comparisons compares bytes
        // instead of asking the collator. The keys take a few bytes per
        // character outside the script's memory budget, so a list of much
        // text is sorted by asking the collator instead.
        qsizetype chars = 0;
        for (const QString &item : std::as_const(items))
            chars += item.size();
        // The comparator path is stable too, so equal items keep their order either way.
        if (chars > KeyedSortMaxChars) {
            std::stable_sort(items.begin(), items.end(), [this](const QString &a, const QString &b) { return compare(a, b) < 0; });
            return;
        }
        // Each item's key is built once. An index vector is stably sorted by the keys, and the
        // items are then moved into a new list in that order.
        const QCollator &collator = TTextCollation::Collator(cs());
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(items.size()));
        for (const QString &item : std::as_const(items))
            keys.push_back(collator.sortKey(item));
        std::vector<qsizetype> order(size_t(items.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(),
                         [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
        QStringList sortedItems;
        sortedItems.reserve(items.size());
        for (qsizetype i : order)
            sortedItems.append(std::move(items[i]));
        items = std::move(sortedItems);
    }
    int checkedIndex(PascalInterpreter &in, const PValue &v, bool allowEnd = false) const
    {
        // With 3 items, index 2 is the last one allowed; allowEnd, used by Insert, also accepts 3,
        // which appends. Negative indexes always fail.
        const qint64 i = v.toInt();
        if (i < 0 || i > qint64(items.size()) - (allowEnd ? 0 : 1))
            in.fail(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(i), QStringLiteral("EStringListError"));
        return int(i);
    }
    void setText(PascalInterpreter &in, const QString &text)
    {
        items.clear();
        const int n = int(text.size());
        const QChar *p = text.constData();
        qint64 lines = 0;
        // Counts breaks: "\n", a lone "\r", and "\r\n" once, at its "\n". For "a\r\nb\rc\n" this
        // gives 3, so checkItems is asked for 4.
        for (int i = 0; i < n; ++i)
            if (p[i] == QLatin1Char('\n') || (p[i] == QLatin1Char('\r') && (i + 1 >= n || p[i + 1] != QLatin1Char('\n'))))
                ++lines;
        in.checkItems(lines + 1);
        // Memory is reserved for the whole text and one QString per line before any item is
        // appended.
        in.reserveMemory(qint64(n) * qint64(sizeof(QChar)) + lines * qint64(sizeof(QString)));
        int start = 0;
        for (int i = 0; i < n; ++i) {
            const QChar c = p[i];
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                // Items are appended directly, not through add, so the Duplicates setting does not
                // apply; a sorted list is sorted afterwards.
                items.append(text.mid(start, i - start));
                if (c == QLatin1Char('\r') && i + 1 < n && p[i + 1] == QLatin1Char('\n'))
                    ++i;
                start = i + 1;
            }
        }
        // A break at the very end adds no empty line: "a\n" yields ["a"], while "a\n\nb" yields
        // ["a","","b"].
        if (start < n)
            items.append(text.mid(start));
        if (sorted)
            sort();
    }
    QString text(PascalInterpreter &in) const
    {
        // Every item, including the last, is followed by CRLF; ["a","bc"] gives 7 characters. The
        // length is checked before the string is built.
        QString out;
        qsizetype total = 0;
        for (const QString &s : items)
            total += s.size() + 2;
        in.checkString(total);
        out.reserve(total);
        for (const QString &s : items) {
            out += s;
            out += QLatin1String("\r\n");
        }
        return out;
    }
    QString delimitedText(QChar delim) const
    {
        QString out;
        for (int i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += delim;
            const QString &s = items.at(i);
            // An item is quoted if it is empty or holds any character up to 32, the quote
            // character or the delimiter. Quotes inside are doubled, so x"y becomes "x""y" and ["a
            // b","c"] gives "a b" in quotes, then ,c.
            bool quote = s.isEmpty();
            for (QChar c : s)
                if (c.unicode() <= 32 || c == quoteChar || c == delim)
                    quote = true;
            if (quote) {
                QString q = s;
                q.replace(quoteChar, QString(2, quoteChar));
                out += quoteChar + q + quoteChar;
            } else {
                out += s;
            }
        }
        return out;
    }
    void setDelimitedText(PascalInterpreter &in, const QString &text, QChar delim)
    {
        items.clear();
        int i = 0;
        const int n = int(text.size());
        // Blanks are characters up to 32 other than the delimiter, so a tab delimiter is not
        // skipped as white space.
        auto skipBlank = [&] {
            while (i < n && text.at(i).unicode() <= 32 && text.at(i) != delim)
                ++i;
        };
        skipBlank();
        while (i < n) {
            QString item;
            // Inside quotes a doubled quote gives one quote and a single one ends the item; an
            // unclosed quote takes the rest of the text. Text right after a closing quote starts a
            // new item: "a"b,c in quotes around a gives ["a","b","c"].
            if (text.at(i) == quoteChar) {
                ++i;
                while (i < n) {
                    if (text.at(i) == quoteChar) {
                        if (i + 1 < n && text.at(i + 1) == quoteChar) {
                            item += quoteChar;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text.at(i++);
                }
            } else {
                while (i < n && text.at(i).unicode() > 32 && text.at(i) != delim)
                    item += text.at(i++);
            }
            // Items go through add, so the sorted order, the Duplicates setting and the budgets
            // apply. Two delimiters in a row give an empty item: "a,,b" yields ["a","","b"].
            add(in, item);
            skipBlank();
            if (i < n && text.at(i) == delim) {
                ++i;
                skipBlank();
                // A delimiter followed only by blanks ends the list with an empty item: "a, b,"
                // yields ["a","b",""].
                if (i >= n)
                    add(in, QString());
            }
        }
    }

    bool getProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, PValue &out) override
    {
        // Without arguments these are plain properties; with exactly one argument they are the
        // indexed ones; any other count reports false.
        if (argc == 0) {
            switch (atom) {
            case PAtoms::Count: out = PValue(qint64(items.size())); return true;
            case PAtoms::Text: out = PValue(text(in)); return true;
            case PAtoms::CommaText: out = PValue(delimitedText(QLatin1Char(','))); return true;
            case PAtoms::DelimitedText: out = PValue(delimitedText(delimiter)); return true;
            case PAtoms::Delimiter: out = PValue(QString(delimiter)); return true;
            case PAtoms::QuoteChar: out = PValue(QString(quoteChar)); return true;
            case PAtoms::Sorted: out = PValue(sorted); return true;
            case PAtoms::Duplicates: out = PValue(qint64(duplicates)); return true;
            case PAtoms::CaseSensitive: out = PValue(caseSensitive); return true;
            default: return PObject::getProperty(in, atom, args, argc, out);
            }
        }
        if (argc != 1)
            return false;
        switch (atom) {
        case PAtoms::Strings: out = PValue(items.at(checkedIndex(in, args[0]))); return true;
        // For "k=v", Names gives "k" and ValueFromIndex gives "v"; an item without '=' gives an
        // empty string for both.
        case PAtoms::Names: {
            const QString &s = items.at(checkedIndex(in, args[0]));
            const int eq = int(s.indexOf(QLatin1Char('=')));
            out = PValue(eq >= 0 ? s.left(eq) : QString());
            return true;
        }
        case PAtoms::ValueFromIndex: {
            const QString &s = items.at(checkedIndex(in, args[0]));
            const int eq = int(s.indexOf(QLatin1Char('=')));
            out = PValue(eq >= 0 ? s.mid(eq + 1) : QString());
            return true;
        }
        case PAtoms::Values: {
            // Found by name through indexOfName; a missing name gives an empty string.
            const int i = indexOfName(args[0].toString());
            out = PValue(i >= 0 ? items.at(i).mid(items.at(i).indexOf(QLatin1Char('=')) + 1) : QString());
            return true;
        }
        default: return false;
        }
    }

    bool setProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, const PValue &v) override
    {
        if (argc == 0) {
            switch (atom) {
            case PAtoms::Text: setText(in, v.toString()); return true;
            case PAtoms::CommaText: setDelimitedText(in, v.toString(), QLatin1Char(',')); return true;
            case PAtoms::DelimitedText: setDelimitedText(in, v.toString(), delimiter); return true;
            case PAtoms::Delimiter: {
                const QString s = v.toString();
                // Only the first character of the assigned string is kept; an empty string gives a
                // null QChar.
                delimiter = s.isEmpty() ? QChar() : s.at(0);
                return true;
            }
            case PAtoms::QuoteChar: {
                const QString s = v.toString();
                quoteChar = s.isEmpty() ? QChar() : s.at(0);
                return true;
            }
            case PAtoms::Sorted:
                // Turning Sorted on sorts at once; turning it off keeps the current order.
                sorted = v.toBool();
                if (sorted)
                    sort();
                return true;
            // Only stored; it takes effect in later calls of add on a sorted list.
            case PAtoms::Duplicates: duplicates = int(v.toInt()); return true;
            case PAtoms::CaseSensitive:
                caseSensitive = v.toBool();
                // The order depends on the case setting, so a sorted list is sorted again.
                if (sorted)
                    sort();
                return true;
            default: return false;
            }
        }
        if (argc != 1)
            return false;
        switch (atom) {
        case PAtoms::Strings:
            // A sorted list refuses writes to its items, since a new text could break the order.
            if (sorted)
                in.fail(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"), QStringLiteral("EStringListError"));
            items[checkedIndex(in, args[0])] = v.toString();
            return true;
        case PAtoms::Values: {
            const QString name = args[0].toString();
            const QString value = v.toString();
            const int i = indexOfName(name);
            // An empty value removes the entry. An existing one is rewritten with the name as
            // passed here, so its case replaces the old one. A new one goes through add.
            if (value.isEmpty()) {
                if (i >= 0)
                    items.removeAt(i);
            } else if (i >= 0) {
                items[i] = name + QLatin1Char('=') + value;
            } else {
                add(in, name + QLatin1Char('=') + value);
            }
            return true;
        }
        default: return false;
        }
    }

    bool callMethod(PascalInterpreter &in, int atom, PValue **args, int argc, PValue &out) override
    {
        // A wrong number of arguments reports false rather than failing.
        switch (atom) {
        case PAtoms::Add:
        case PAtoms::Append:
            if (argc != 1)
                return false;
            // Add and Append give back the new item's index, which in a sorted list is its sorted
            // position.
            out = PValue(qint64(add(in, args[0]->toString())));
            return true;
        case PAtoms::Insert:
            if (argc != 2)
                return false;
            if (sorted)
                in.fail(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"), QStringLiteral("EStringListError"));
            in.checkItems(qint64(items.size()) + 1);
            // Unlike add, Insert counts no allocation for the new text.
            items.insert(checkedIndex(in, *args[0], true), args[1]->toString());
            return true;
        case PAtoms::Delete:
            if (argc != 1)
                return false;
            items.removeAt(checkedIndex(in, *args[0]));
            return true;
        case PAtoms::Clear:
            if (argc != 0)
                return false;
            items.clear();
            return true;
        case PAtoms::IndexOf:
            if (argc != 1)
                return false;
            out = PValue(qint64(indexOf(args[0]->toString())));
            return true;
        case PAtoms::IndexOfName:
            if (argc != 1)
                return false;
            out = PValue(qint64(indexOfName(args[0]->toString())));
            return true;
        case PAtoms::Sort:
            if (argc != 0)
                return false;
            sort();
            return true;
        case PAtoms::Exchange: {
            if (argc != 2)
                return false;
            const int i = checkedIndex(in, *args[0]), j = checkedIndex(in, *args[1]);
            items.swapItemsAt(i, j);
            return true;
        }
        case PAtoms::AddStrings:
        case PAtoms::Assign: {
            if (argc != 1)
                return false;
            // The argument must be a live string list; anything else fails.
            PObject *o = args[0]->objectPtr();
            if (!o || o->freed || !PascalClassesLibrary::isStringList(o))
                in.fail(QStringLiteral("Stringliste erwartet"));
            // The source items are copied before Assign clears the list, so L.Assign(L) keeps L's
            // items and L.AddStrings(L) doubles them. Both add through add, so the target's sorted
            // order and Duplicates setting apply.
            const QStringList other = static_cast<PStringList *>(o)->items;
            if (atom == PAtoms::Assign)
                items.clear();
            for (const QString &s : other)
                add(in, s);
            return true;
        }
        default:
            return false;
        }
    }

    // The default property is Strings, so L[i] reads and writes L.Strings[i].
    bool getDefault(PascalInterpreter &in, const PValue *args, int argc, PValue &out) override
    {
        return getProperty(in, PAtoms::Strings, args, argc, out);
    }
    bool setDefault(PascalInterpreter &in, const PValue *args, int argc, const PValue &v) override
    {
        return setProperty(in, PAtoms::Strings, args, argc, v);
    }

    // duplicates holds 0, 1 or 2, the values of the dupIgnore, dupAccept and dupError constants
    // defined in install.
    QStringList items;
    bool sorted = false;
    bool caseSensitive = false;
    int duplicates = 0; // dupIgnore
    QChar delimiter = QLatin1Char(',');
    QChar quoteChar = QLatin1Char('"');
};

} // namespace

namespace PascalClassesLibrary {

void install(PascalLibrary &lib)
{
    // TObject takes no constructor arguments and offers only Free and ClassName.
    lib.defineClass(QStringLiteral("TObject"), 0, 0, [](PascalInterpreter &, PValue **, int) {
        return PValue::object(std::make_shared<PPlainObject>());
    }, {QStringLiteral("Free"), QStringLiteral("ClassName")});
    for (const ExceptionClass &c : kExceptionClasses) {
        const QString name = QString::fromLatin1(c.name);
        // Each exception class captures its own name, so EDivByZero.Create('x') gives an object
        // whose className() is EDivByZero; the first argument becomes the message.
        lib.defineClass(name, 1, 1, [name](PascalInterpreter &, PValue **a, int) {
            return PValue::object(std::make_shared<PException>(name, a[0]->toString()));
        }, {QStringLiteral("Message")});
    }
    // Abort raises an EAbort with a fixed message.
    lib.defineRoutine(QStringLiteral("Abort"), 0, 0, false, [](PascalInterpreter &in, PValue **, int) -> PValue {
        in.fail(QStringLiteral("Vorgang abgebrochen"), QStringLiteral("EAbort"));
    });
    // TStringList and TStrings share one constructor and one member list, so both create the same
    // kind of list.
    auto makeList = [](PascalInterpreter &, PValue **, int) { return PValue::object(createStringList()); };
    const QStringList members = {"Add", "Append", "Insert", "Delete", "Clear", "Count", "Strings", "Text",
                                 "CommaText", "Delimiter", "DelimitedText", "IndexOf", "Sorted", "Sort", "Names",
                                 "Values", "ValueFromIndex", "Duplicates", "CaseSensitive", "IndexOfName",
                                 "AddStrings", "Assign", "Exchange", "QuoteChar"};
    lib.defineClass(QStringLiteral("TStringList"), 0, 0, makeList, members);
    lib.defineClass(QStringLiteral("TStrings"), 0, 0, makeList, members);
    lib.defineConstant(QStringLiteral("dupIgnore"), PValue(qint64(0)));
    lib.defineConstant(QStringLiteral("dupAccept"), PValue(qint64(1)));
    lib.defineConstant(QStringLiteral("dupError"), PValue(qint64(2)));
}

std::shared_ptr<PObject> createStringList()
{
    return std::make_shared<PStringList>();
}

bool isStringList(const PObject *o)
{
    return dynamic_cast<const PStringList *>(o) != nullptr;
}

// Gives a copy of the items, or an empty list for null or for an object that is not a string list.
QStringList stringListItems(const PObject *list)
{
    auto *l = dynamic_cast<const PStringList *>(list);
    return l ? l->items : QStringList();
}

// Replaces the items directly: there is no sorting, no duplicates check and no budget check, and
// anything that is not a string list is left alone.
void setStringListItems(PObject *list, const QStringList &items)
{
    if (auto *l = dynamic_cast<PStringList *>(list))
        l->items = items;
}

std::shared_ptr<PObject> createException(const QString &className, const QString &message)
{
    return std::make_shared<PException>(className, message);
}

// Gives an exception's message, another object's class name, or an empty string for null.
QString exceptionMessage(const PObject *o)
{
    if (auto *e = dynamic_cast<const PException *>(o))
        return e->message;
    return o ? o->className() : QString();
}

} // namespace PascalClassesLibrary
