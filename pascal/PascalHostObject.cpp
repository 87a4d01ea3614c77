/*
 * Registers and dispatches the host's callbacks for a script-visible object. The define calls fill
 * tables keyed by the interned atom of each name. The PObject overrides look in these tables first
 * and, for getters and membership, fall back to the base class.
 */
#include "pascal/PascalHostObject.h"

#include "pascal/PascalInterpreter.h"

void PascalHostObject::defineProperty(const QString &name, Getter get, Setter set)
{
    // A name defined again replaces its earlier callbacks in the table, but memberNames then lists
    // it twice.
    m_props.insert(PAtoms::intern(name), Prop{std::move(get), std::move(set)});
    m_names << name;
}

void PascalHostObject::defineMethod(const QString &name, int minArgs, int maxArgs, Method fn)
{
    m_methods.insert(PAtoms::intern(name), Meth{minArgs, maxArgs, std::move(fn)});
    m_names << name;
}

// The caller must pass lower already lowered; only the stored class name is lowered here.
bool PascalHostObject::inheritsFrom(const QString &lower) const
{
    return lower == m_className.toLower() || PObject::inheritsFrom(lower);
}

bool PascalHostObject::hasMember(int atom) const
{
    return m_props.contains(atom) || m_methods.contains(atom) || PObject::hasMember(atom);
}

bool PascalHostObject::getProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, PValue &out)
{
    auto it = m_props.constFind(atom);
    if (it == m_props.constEnd() || !it->get)
        return PObject::getProperty(in, atom, args, argc, out);
    // Host properties take no index arguments, so an indexed read answers false instead of trying
    // the base class.
    if (argc != 0)
        return false;
    out = it->get();
    return true;
}

bool PascalHostObject::setProperty(PascalInterpreter &, int atom, const PValue *, int argc, const PValue &value)
{
    auto it = m_props.constFind(atom);
    // Unlike the getter, a missing setter gets no base-class fallback: the write simply answers
    // false.
    if (it == m_props.constEnd() || !it->set || argc != 0)
        return false;
    it->set(value);
    return true;
}

bool PascalHostObject::callMethod(PascalInterpreter &in, int atom, PValue **args, int argc, PValue &out)
{
    auto it = m_methods.constFind(atom);
    if (it == m_methods.constEnd())
        return false;
    // fail throws, so fn never sees a count outside the bounds. For example, 3 arguments to a
    // method defined with 1..2 stops here.
    if (argc < it->minArgs || argc > it->maxArgs)
        in.fail(QStringLiteral("Falsche Anzahl von Argumenten für '%1'").arg(PAtoms::name(atom)));
    out = it->fn(in, args, argc);
    return true;
}
