/*
 * Exposes a host object to scripts under a class name. Properties are getter and setter callbacks,
 * and methods are callbacks with an allowed argument count. Each is stored under the interned atom
 * of its name. The interpreter reaches them through the PObject overrides, which look up the atom
 * and, for reads and membership, defer to PObject when the name is not one of the host's.
 */
#pragma once
#include "pascal/PascalLibrary.h"

#include <QHash>

#include <functional>

// An object of the host made known to scripts under a name (such as the page
// memo). Properties and methods are plain callbacks.
class PascalHostObject : public PObject
{
public:
    using Getter = std::function<PValue()>;
    using Setter = std::function<void(const PValue &)>;
    using Method = std::function<PValue(PascalInterpreter &, PValue **, int)>;

    // This name is what className reports, and inheritsFrom compares against it after lowering.
    explicit PascalHostObject(QString className) : m_className(std::move(className)) {}

    // Leaving set empty makes the property read-only: setProperty answers false for it.
    void defineProperty(const QString &name, Getter get, Setter set = {});
    void defineMethod(const QString &name, int minArgs, int maxArgs, Method fn);
    // Names come in definition order and mix properties with methods.
    QStringList memberNames() const { return m_names; }

    QString className() const override { return m_className; }
    bool inheritsFrom(const QString &lower) const override;
    bool hasMember(int atom) const override;
    bool getProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, PValue &out) override;
    bool setProperty(PascalInterpreter &in, int atom, const PValue *args, int argc, const PValue &value) override;
    bool callMethod(PascalInterpreter &in, int atom, PValue **args, int argc, PValue &out) override;

private:
    struct Prop
    {
        Getter get;
        Setter set;
    };
    struct Meth
    {
        // minArgs and maxArgs are inclusive bounds that callMethod checks before calling fn.
        int minArgs;
        int maxArgs;
        Method fn;
    };
    QString m_className;
    QHash<int, Prop> m_props;
    QHash<int, Meth> m_methods;
    QStringList m_names;
};
