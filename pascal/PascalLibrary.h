#pragma once
#include "pascal/PascalValue.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

class PascalInterpreter;

// A routine implemented in C++: system library, classes library or host.
// Arguments arrive as pointers; for var parameters they point at the
// script's variable, so writing through them changes it.
using PNativeFn = std::function<PValue(PascalInterpreter &in, PValue **args, int argc)>;

struct PNative
{
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    quint32 varMask = 0; // bit i: argument i is passed by reference
    bool hasResult = false;
    bool pure = false;   // usable in constant expressions
    PNativeFn fn;
};

// Names known to a compile besides the script's own: routines, constants,
// classes (constructors) and named host objects. Later definitions replace
// earlier ones, so a host can override a library routine.
class PascalLibrary
{
public:
    PNative &defineRoutine(const QString &name, int minArgs, int maxArgs, bool hasResult, PNativeFn fn,
                           quint32 varMask = 0);
    void defineConstant(const QString &name, const PValue &value);
    // The class's constructor; `Create` on the class name calls it.
    void defineClass(const QString &name, int minArgs, int maxArgs, PNativeFn create,
                     const QStringList &memberNames = {});
    void defineObject(const QString &name, std::shared_ptr<PObject> object);
    // Member names of script classes, so `with` blocks can tell members from variables.
    void declareMembers(const QStringList &names);

    const PNative *routine(const QString &lowerName) const;
    const PValue *constant(const QString &lowerName) const;
    const PNative *classConstructor(const QString &lowerName) const;
    bool isMemberAtom(int atom) const { return m_memberAtoms.contains(atom); }
    // Every routine, constant and class name as defined (for code completion).
    QStringList names() const;

private:
    QHash<QString, std::shared_ptr<PNative>> m_routines;
    QHash<QString, PValue> m_constants;
    QHash<QString, QString> m_displayNames; // lower-case name -> name as defined
    QHash<QString, std::shared_ptr<PNative>> m_classes;
    QSet<int> m_memberAtoms;
};

namespace PascalSystemLibrary {
void install(PascalLibrary &lib);
}

namespace PascalClassesLibrary {
void install(PascalLibrary &lib);
// A fresh script string list (for host objects such as a memo's lines).
std::shared_ptr<PObject> createStringList();
QStringList stringListItems(const PObject *list);
void setStringListItems(PObject *list, const QStringList &items);
bool isStringList(const PObject *o);
// An exception object with a message (runtime errors caught by scripts).
std::shared_ptr<PObject> createException(const QString &className, const QString &message);
QString exceptionMessage(const PObject *o);
}
