/*
 * Registers the names a script can use besides its own in hash tables keyed by the lower-cased
 * name, while keeping the spelling as defined for listing. A later definition under the same key
 * replaces the earlier one in its table. Lookups expect the name already lower-cased and answer
 * null when it is absent.
 */
#include "pascal/PascalLibrary.h"

PNative &PascalLibrary::defineRoutine(const QString &name, int minArgs, int maxArgs, bool hasResult, PNativeFn fn,
                                      quint32 varMask)
{
    // The entry lives on the heap behind a shared_ptr, so the returned reference stays valid while
    // the entry is not replaced. Callers can set further fields such as pure through it.
    auto f = std::make_shared<PNative>();
    f->name = name;
    f->minArgs = minArgs;
    f->maxArgs = maxArgs;
    f->hasResult = hasResult;
    f->fn = std::move(fn);
    f->varMask = varMask;
    m_routines.insert(name.toLower(), f);
    m_displayNames.insert(name.toLower(), name);
    return *f;
}

void PascalLibrary::defineConstant(const QString &name, const PValue &value)
{
    m_constants.insert(name.toLower(), value);
    m_displayNames.insert(name.toLower(), name);
}

void PascalLibrary::defineClass(const QString &name, int minArgs, int maxArgs, PNativeFn create,
                                const QStringList &memberNames)
{
    auto f = std::make_shared<PNative>();
    // The name gets ".Create" appended so messages name the constructor. A constructor always has
    // a result.
    f->name = name + QStringLiteral(".Create");
    f->minArgs = minArgs;
    f->maxArgs = maxArgs;
    f->hasResult = true;
    f->fn = std::move(create);
    m_classes.insert(name.toLower(), f);
    m_displayNames.insert(name.toLower(), name);
    declareMembers(memberNames);
}

void PascalLibrary::defineObject(const QString &name, std::shared_ptr<PObject> object)
{
    // A named object is stored as a constant, so constant() finds it.
    m_constants.insert(name.toLower(), PValue::object(std::move(object)));
    m_displayNames.insert(name.toLower(), name);
}

void PascalLibrary::declareMembers(const QStringList &names)
{
    for (const QString &n : names)
        m_memberAtoms.insert(PAtoms::intern(n));
}

const PNative *PascalLibrary::routine(const QString &lowerName) const
{
    auto it = m_routines.constFind(lowerName);
    return it == m_routines.constEnd() ? nullptr : it->get();
}

const PValue *PascalLibrary::constant(const QString &lowerName) const
{
    auto it = m_constants.constFind(lowerName);
    // Points into the hash itself, so it is only valid until m_constants is next changed.
    return it == m_constants.constEnd() ? nullptr : &*it;
}

const PNative *PascalLibrary::classConstructor(const QString &lowerName) const
{
    auto it = m_classes.constFind(lowerName);
    return it == m_classes.constEnd() ? nullptr : it->get();
}

QStringList PascalLibrary::names() const
{
    // Routines, constants and classes share one display table, so a lower-case name defined in two
    // kinds appears once, with its latest spelling.
    QStringList out = m_displayNames.values();
    out.sort(Qt::CaseInsensitive);
    return out;
}
