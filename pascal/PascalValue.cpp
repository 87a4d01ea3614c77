/*
 * Implements the script language's variant value: conversions between its kinds with script-level
 * error messages, type names and debugger codes, and value-semantics copies of static arrays. It
 * also holds PObject's base member handling, which answers only ClassName and reports every other
 * member as unhandled. Member names are interned into one process-wide, mutex-guarded atom table
 * whose first entries follow PAtoms::Fixed, so classes can switch on those ids. PAnsi maps between
 * 8-bit script character codes and QChar through a 32-entry table for codes 0x80 to 0x9F. PArray's
 * destructor drains nested arrays through a thread-local queue, so destroying deep nesting stays
 * flat on the stack.
 */
#include "pascal/PascalValue.h"

#include "pascal/PascalError.h"

#include <QHash>
#include <QMutex>

#include <cmath>

// A null object gives an Empty value, so every Object-typed value holds a non-null heap pointer.
PValue PValue::object(std::shared_ptr<PObject> o)
{
    PValue v;
    if (!o)
        return v;
    v.setHeap(Object, std::move(o));
    return v;
}


// The static cast holds because PValue::array is the only place that stores a heap under the Array
// type; every other type gives null.
std::shared_ptr<PArray> PValue::arrayShared() const
{
    return m_type == Array ? std::static_pointer_cast<PArray>(m_h) : nullptr;
}

PObject *PValue::objectPtr() const
{
    return m_type == Object ? static_cast<PObject *>(m_h.get()) : nullptr;
}

std::shared_ptr<PObject> PValue::objectShared() const
{
    return m_type == Object ? std::static_pointer_cast<PObject>(m_h) : nullptr;
}

// These are the script-facing type names used in conversion messages, so Int shows as Integer and
// Bool as Boolean.
static QString typeLabel(PValue::Type t)
{
    switch (t) {
    case PValue::Empty: return QStringLiteral("Empty");
    case PValue::Null: return QStringLiteral("Null");
    case PValue::Int: return QStringLiteral("Integer");
    case PValue::Double: return QStringLiteral("Double");
    case PValue::Bool: return QStringLiteral("Boolean");
    case PValue::String: return QStringLiteral("String");
    case PValue::Date: return QStringLiteral("Date");
    case PValue::Array: return QStringLiteral("Array");
    case PValue::Object: return QStringLiteral("Object");
    case PValue::Ref: return QStringLiteral("Ref");
    }
    return QString();
}

QString PValue::typeName() const
{
    return typeLabel(m_type);
}

// Raises a script runtime error of class EVariantTypeCastError through pascalFail, which never
// returns, so callers inside a switch need no return after it.
[[noreturn]] static void conversionError(PValue::Type from, const QString &to)
{
    pascalFail(QStringLiteral("Typumwandlung nicht möglich: Wert vom Typ (%1) kann nicht in den Typ (%2) umgewandelt werden")
                   .arg(typeLabel(from), to),
               QStringLiteral("EVariantTypeCastError"));
}

// A text where a number is needed, as in 'a' + 5: the message names the
// text, which the script writer can find in the script, not the number type
// the engine was converting to.
[[noreturn]] static void notANumber(const QString &text)
{
    // A long text is cut to 40 characters plus an ellipsis, so a 100-character text shows only its
    // first 40.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
    pascalFail(QStringLiteral("Typumwandlung nicht möglich: Der Text '%1' ist keine Zahl. Um eine Zahl an einen Text "
                              "zu hängen, die Zahl mit IntToStr oder FloatToStr umwandeln")
                   .arg(shown),
               QStringLiteral("EVariantTypeCastError"));
}

// Accepts surrounding blanks, a '$' or '0x'/'0X' hex prefix, or decimal digits; ' $1F ' gives 31
// and '0x10' gives 16, while '1.5' fails.
static bool parseInteger(const QString &text, qint64 &out)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')))
        out = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        out = t.mid(2).toLongLong(&ok, 16);
    else
        out = t.toLongLong(&ok, 10);
    return ok;
}

static bool parseFloat(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

// Reached for every type except Int; doubles and dates round with nearbyint, which under the
// default rounding mode sends ties to even, so 2.5 gives 2 and 3.5 gives 4.
qint64 PValue::toIntSlow() const
{
    switch (m_type) {
    case Int:
    case Bool:
        return m_i;
    case Empty:
        return 0;
    case Double:
    case Date: {
        // 9.2e18 stays below the qint64 maximum of about 9.22e18, so the cast cannot overflow; NaN
        // and infinities fail as well.
        if (!std::isfinite(m_d) || std::fabs(m_d) > 9.2e18)
            conversionError(m_type, QStringLiteral("Integer"));
        return qint64(std::nearbyint(m_d));
    }
    // Integer syntax is tried first so that hex and large exact integers keep full precision; then
    // a float that fits is rounded, so '2,5' gives 2.
    case String: {
        qint64 v;
        if (parseInteger(m_s, v))
            return v;
        double d;
        if (parseFloat(m_s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18)
            return qint64(std::nearbyint(d));
        if (parseFloat(m_s, d))
            conversionError(m_type, QStringLiteral("Integer")); // a number, but too large
        notANumber(m_s);
    }
    // A Ref converts through the value it points at.
    case Ref:
        return m_ref->toInt();
    default:
        conversionError(m_type, QStringLiteral("Integer"));
    }
}

// Unlike toInt, a numeric string comes back unrounded, and hex text such as '$1F' fails here
// although toInt accepts it.
double PValue::toDouble() const
{
    switch (m_type) {
    case Int:
    case Bool:
        return double(m_i);
    case Double:
    case Date:
        return m_d;
    case Empty:
        return 0.0;
    case String: {
        double d;
        if (parseFloat(m_s, d))
            return d;
        notANumber(m_s);
    }
    case Ref:
        return m_ref->toDouble();
    default:
        conversionError(m_type, QStringLiteral("Double"));
    }
}

// 'true' and 'false' match in any letter case; any other text counts as true when it is a non-zero
// number, so '0,0' is False and 'yes' raises a cast error.
bool PValue::toBool() const
{
    switch (m_type) {
    case Bool:
    case Int:
        return m_i != 0;
    case Double:
    case Date:
        return m_d != 0.0;
    case Empty:
        return false;
    case String:
        if (m_s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (m_s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        {
            double d;
            if (parseFloat(m_s, d))
                return d != 0.0;
        }
        conversionError(m_type, QStringLiteral("Boolean"));
    case Ref:
        return m_ref->toBool();
    default:
        conversionError(m_type, QStringLiteral("Boolean"));
    }
}

QString formatPascalFloat(double d);
QString formatPascalDateTime(double d);

// Empty and Null both give an empty text and Bool prints as True or False; Array and Object have
// no text form and raise a cast error.
QString PValue::toString() const
{
    switch (m_type) {
    case String:
        return m_s;
    case Int:
        return QString::number(m_i);
    case Double:
        return formatPascalFloat(m_d);
    case Date:
        return formatPascalDateTime(m_d);
    case Bool:
        return m_i ? QStringLiteral("True") : QStringLiteral("False");
    case Empty:
    case Null:
        return QString();
    case Ref:
        return m_ref->toString();
    default:
        conversionError(m_type, QStringLiteral("String"));
    }
}

int PValue::typeCode() const
{
    switch (m_type) {
    case Empty: return 0;
    case Null: return 1;
    case Int: return 3;
    case Double: return 5;
    case Date: return 7;
    case Bool: return 11;
    case String: return 256;
    case Array: return 8192;
    case Object: return 9;
    // A Ref reports its target's code, so the debugger sees the kind of the referenced value.
    case Ref: return m_ref->typeCode();
    }
    return 0;
}

// Static arrays are copied and each item is made assignable in turn, so nested static arrays are
// duplicated at every level; dynamic arrays and objects keep sharing their heap, and a Ref yields
// a copy of its target.
PValue PValue::assignable() const
{
    if (m_type == Ref)
        return m_ref->assignable();
    if (m_type == Array) {
        auto *a = static_cast<PArray *>(m_h.get());
        if (a->isStatic) {
            auto copy = std::make_shared<PArray>(*a);
            for (PValue &v : copy->items)
                v = v.assignable();
            return PValue::array(copy);
        }
    }
    return *this;
}

// Every object inherits from tobject; otherwise only an exact, case-folded class-name match
// counts, so a derived class reports its ancestors only by overriding this.
bool PObject::inheritsFrom(const QString &lowerClassName) const
{
    return lowerClassName == QLatin1String("tobject") || className().toLower() == lowerClassName;
}

bool PObject::hasMember(int atom) const
{
    // Free, Destroy and ClassName are reported for every object, but of these only ClassName is
    // answered by the base getProperty.
    return atom == PAtoms::Free || atom == PAtoms::Destroy || atom == PAtoms::ClassName;
}

// Only ClassName with no index is served; false tells the caller that the member was not handled
// here.
bool PObject::getProperty(PascalInterpreter &, int atom, const PValue *, int argc, PValue &out)
{
    if (atom == PAtoms::ClassName && argc == 0) {
        out = PValue(className());
        return true;
    }
    return false;
}

// The base object has no writable properties, methods or default property, so these overrides
// return false and leave the member unhandled.
bool PObject::setProperty(PascalInterpreter &, int, const PValue *, int, const PValue &)
{
    return false;
}

bool PObject::callMethod(PascalInterpreter &, int, PValue **, int, PValue &)
{
    return false;
}

bool PObject::getDefault(PascalInterpreter &, const PValue *, int, PValue &)
{
    return false;
}

bool PObject::setDefault(PascalInterpreter &, const PValue *, int, const PValue &)
{
    return false;
}

namespace PAtoms {
namespace {
// Ids are indexes into names, and ids maps each lower-case name back to its index.
struct Table
{
    QMutex mutex;
    QHash<QString, int> ids;
    QStringList names;
    Table()
    {
        // Names go in the order of PAtoms::Fixed, so 'create' gets id 0 and 'free' gets id 1,
        // matching PAtoms::Free; the static_assert ties the array length to FixedCount.
        static const char *fixed[] = {"create", "free", "destroy", "classname", "message", "add", "append",
                                      "insert", "delete", "clear", "count", "strings", "text", "commatext",
                                      "delimiter", "delimitedtext", "indexof", "sorted", "sort", "names",
                                      "values", "valuefromindex", "duplicates", "casesensitive", "indexofname",
                                      "addstrings", "assign", "exchange", "quotechar", "lines"};
        static_assert(sizeof(fixed) / sizeof(fixed[0]) == FixedCount);
        for (const char *n : fixed) {
            ids.insert(QString::fromLatin1(n), names.size());
            names << QString::fromLatin1(n);
        }
    }
};
Table &table()
{
    // A function-local static is built once on first use, and C++ makes that initialization
    // thread-safe, so the fixed atoms exist before any lookup.
    static Table t;
    return t;
}
} // namespace

// Names are case-folded, so 'Add' and 'ADD' give the same id; a new name takes the next id, the
// current count, under the mutex so two names can never get the same id.
int intern(const QString &name)
{
    Table &t = table();
    const QString key = name.toLower();
    QMutexLocker lock(&t.mutex);
    auto it = t.ids.constFind(key);
    if (it != t.ids.constEnd())
        return *it;
    const int id = t.names.size();
    t.ids.insert(key, id);
    t.names << key;
    return id;
}

QString name(int atom)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // Returns the lower-case spelling; an id outside the table, such as -1, gives an empty string.
    return atom >= 0 && atom < t.names.size() ? t.names.at(atom) : QString();
}
} // namespace PAtoms

namespace PAnsi {
namespace {
// Unicode values for the 32 codes 0x80 to 0x9F, indexed by the code minus 0x80.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

// Codes 0x80 to 0x9F go through the table; any other code is taken as the Unicode value itself,
// keeping only its low 16 bits.
QChar fromCode(uint code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code & 0xFFFF));
}

// This is the inverse of fromCode: characters below 0x80 and from 0xA0 to 0xFF keep their value,
// and a table entry gives its 0x80-based code; any other character returns its own Unicode value,
// which can exceed 255.
uint toCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (uint i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return u;
}
} // namespace PAnsi

PArray::~PArray()
{
    // Arrays nested a million deep must not recurse a million destructors
    // deep: the outermost destructor releases the inner arrays one after the
    // other from a queue on its own stack.
    static thread_local std::vector<PValue> *active = nullptr;
    // The pointer is set only while an outermost destructor drains, and thread_local keeps
    // destructions on different threads apart. An inner destructor just hands its array items to
    // that queue; its other items are destroyed normally.
    if (active) {
        for (PValue &v : items)
            if (v.type() == PValue::Array)
                active->push_back(std::move(v));
        return;
    }
    std::vector<PValue> queue;
    for (PValue &v : items)
        if (v.type() == PValue::Array)
            queue.push_back(std::move(v));
    // An array with no array items finishes without touching the thread-local state.
    if (queue.empty())
        return;
    active = &queue;
    while (!queue.empty()) {
        // Moving the value out and letting it leave scope drops this holder, which can push more
        // arrays onto the queue and so keeps the loop going until every level is released.
        PValue v = std::move(queue.back());
        queue.pop_back();
    } // v's array, when this was its last holder, queues its own inner arrays
    // Reset, so the next top-level array on this thread again drains through a queue of its own.
    active = nullptr;
}
