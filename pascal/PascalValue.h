#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PascalInterpreter;
class PValue;

// Everything a script variable can point at that lives on the heap:
// arrays and objects. Shared by reference; the script frees objects itself.
class PHeap
{
public:
    virtual ~PHeap() = default;
};

class PArray;

// Variant value of the script language. Strings are QString (copy on write),
// integers 64 bit, dates are days since 1899-12-30 (the usual TDateTime).
class PValue
{
public:
    enum Type : quint8 { Empty, Null, Int, Double, Bool, String, Date, Array, Object, Ref };

    PValue() noexcept : m_i(0) {}
    PValue(qint64 v) noexcept : m_type(Int), m_i(v) {}
    PValue(int v) noexcept : m_type(Int), m_i(v) {}
    PValue(double v) noexcept : m_type(Double), m_d(v) {}
    PValue(bool v) noexcept : m_type(Bool), m_i(v ? 1 : 0) {}
    PValue(const QString &s) : m_type(String), m_i(0), m_s(s) {}
    PValue(QString &&s) noexcept : m_type(String), m_i(0), m_s(std::move(s)) {}
    PValue(const char *s) : m_type(String), m_i(0), m_s(QString::fromLatin1(s)) {}

    static PValue null() { PValue v; v.m_type = Null; return v; }
    static PValue date(double d) { PValue v(d); v.m_type = Date; return v; }
    static PValue array(std::shared_ptr<PArray> a);
    static PValue object(std::shared_ptr<class PObject> o);
    static PValue ref(PValue *target) { PValue v; v.m_type = Ref; v.m_ref = target; return v; }

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Empty; }
    bool isString() const { return m_type == String; }
    bool isInt() const { return m_type == Int; }
    bool isNumeric() const { return m_type == Int || m_type == Double || m_type == Date || m_type == Bool; }
    bool isObjectOrNil() const { return m_type == Object || m_type == Empty || m_type == Null; }

    // Raw access without conversion (the caller checked the type).
    qint64 rawInt() const { return m_i; }
    void setRawInt(qint64 v) { m_i = v; } // only for Int values
    double rawDouble() const { return m_d; }
    // The string, or an empty one for every other type.
    const QString &rawString() const { return m_s; }
    QString &rawStringRef() { return m_s; } // only for String values
    PValue *refTarget() const { return m_ref; }
    PArray *arrayPtr() const;
    std::shared_ptr<PArray> arrayShared() const;
    class PObject *objectPtr() const;
    std::shared_ptr<class PObject> objectShared() const;

    // Converting reads; throw a conversion error when the value does not fit.
    qint64 toInt() const { return m_type == Int ? m_i : toIntSlow(); }
    double toDouble() const;
    bool toBool() const;
    QString toString() const;

    // Variant type code of the host's debugger: 3 integer, 5 double,
    // 7 date-time, 11 boolean, 256 string, 8192 array, 9 object, 0 empty, 1 null.
    int typeCode() const;
    QString typeName() const;

    // A copy with value semantics: static arrays are duplicated.
    PValue assignable() const;

private:
    qint64 toIntSlow() const;
    void setHeap(Type t, std::shared_ptr<PHeap> h)
    {
        m_type = t;
        m_s.clear();
        m_h = std::move(h);
    }

    // m_s is empty unless the value is a string, m_h null unless it is an array or object.
    Type m_type = Empty;
    union {
        qint64 m_i;
        double m_d;
        PValue *m_ref;
    };
    QString m_s;
    std::shared_ptr<PHeap> m_h;
};

class PArray : public PHeap
{
public:
    PArray() = default;
    PArray(const PArray &) = default;
    ~PArray() override;
    qint64 low = 0;
    bool isStatic = false; // static arrays copy on assignment
    // Bit i: item i was written as a constant in an array literal. Format
    // holds such an item to its own kind, as Delphi holds an Integer
    // constant to %d, and converts the others as the variants they are.
    quint64 constantItems = 0;
    // The element type's zero value, which SetLength gives new elements of a
    // dynamic array (0, 0.0, '', False, an empty array); empty for an array
    // of no declared type (a literal, a variant).
    PValue zero;
    std::vector<PValue> items;
};

inline PValue PValue::array(std::shared_ptr<PArray> a)
{
    PValue v;
    v.setHeap(Array, std::move(a));
    return v;
}

inline PArray *PValue::arrayPtr() const
{
    return m_type == Array ? static_cast<PArray *>(m_h.get()) : nullptr;
}

// Script-visible object: string lists, exceptions, host objects. Members are
// addressed by atoms (interned lower-case names) resolved at compile time.
class PObject : public PHeap
{
public:
    virtual QString className() const = 0;
    // True when the object is of the named class or derived from it.
    virtual bool inheritsFrom(const QString &lowerClassName) const;
    virtual bool hasMember(int atom) const;
    // Property read; args hold the index of an indexed property (may be empty).
    virtual bool getProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, PValue &out);
    virtual bool setProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, const PValue &value);
    // Method call; argument pointers allow var parameters.
    virtual bool callMethod(PascalInterpreter &in, int atom, PValue **args, int argc, PValue &out);
    // Default indexed property (List[i]).
    virtual bool getDefault(PascalInterpreter &in, const PValue *args, int argc, PValue &out);
    virtual bool setDefault(PascalInterpreter &in, const PValue *args, int argc, const PValue &value);
    // Free releases the contents; later access is an error.
    virtual void release() {}
    // Bytes of script data the object holds (counted against the run's memory budget).
    virtual qint64 memoryBytes() const { return 0; }

    bool freed = false;
};

// Character codes as scripts see them: script texts are 8-bit Windows-1252,
// so Chr(150) is the en dash and Ord('€') is 128.
namespace PAnsi {
QChar fromCode(uint code);
uint toCode(QChar c);
}

// Interned member names. Fixed atoms come first so that classes can switch on them.
namespace PAtoms {
enum Fixed {
    Create, Free, Destroy, ClassName, Message, Add, Append, Insert, Delete, Clear, Count,
    Strings, Text, CommaText, Delimiter, DelimitedText, IndexOf, Sorted, Sort, Names, Values,
    ValueFromIndex, Duplicates, CaseSensitive, IndexOfName, AddStrings, Assign, Exchange,
    QuoteChar, Lines, FixedCount
};
int intern(const QString &name);
QString name(int atom);
} // namespace PAtoms
