// Object members, indexing and collection literals of the interpreter.
#include "pascal/PascalInterpreter.h"

#include "pascal/PascalLexer.h"

#include <QVarLengthArray>

// Runs the member n->atom on obj. Free and Destroy release the object and mark it freed before any
// argument is evaluated. Any other member has its arguments evaluated left to right and is offered
// to callMethod and then to getProperty. If neither takes it, the script fails with an error
// naming the class.
PValue PascalInterpreter::memberCall(PNode *n, PObject *obj, std::vector<PNode *> &args)
{
    if (n->atom == PAtoms::Free || n->atom == PAtoms::Destroy) {
        obj->release();
        obj->freed = true;
        return PValue();
    }
    const int argc = int(args.size());
    // vals owns the evaluated arguments and ptrs holds their addresses, so a host method receives
    // each argument by pointer into vals. Up to four arguments fit without a heap allocation.
    QVarLengthArray<PValue, 4> vals(argc);
    QVarLengthArray<PValue *, 4> ptrs(argc);
    for (int i = 0; i < argc; ++i) {
        vals[i] = eval(args[size_t(i)]);
        ptrs[i] = &vals[i];
    }
    PValue out;
    bool called = false;
    // Host errors are mapped onto script errors. A PascalRuntimeError passes through unchanged,
    // bad_alloc becomes the interpreter's out-of-memory error, and any other exception ends the
    // script with its message.
    try {
        called = obj->callMethod(*this, n->atom, ptrs.data(), argc, out);
    } catch (const PascalRuntimeError &) {
        throw; // the script's own error, with its class and line
    } catch (const std::bad_alloc &) {
        throw outOfMemory();
    } catch (const Exception &e) {
        fail(e.Message()); // a failing host method
    } catch (const std::exception &e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    if (called)
        return out;
    // If no method matched, the same evaluated arguments are tried as the indexes of a property
    // read, so the call form also reads an indexed property.
    if (obj->getProperty(*this, n->atom, vals.data(), argc, out))
        return out;
    // The error shows n->name when the node has one and otherwise the atom's own name.
    fail(QStringLiteral("Unbekanntes Element '%1' der Klasse %2").arg(n->name.isEmpty() ? PAtoms::name(n->atom) : n->name,
                                                                      obj->className()));
}

// Reads a member written without parentheses. A property is tried first, so a property and a
// method of the same name resolve to the property. Free and Destroy skip the property read and
// always go to memberCall, so they release the object.
PValue PascalInterpreter::memberGet(PNode *n)
{
    const PValue ov = eval(n->a);
    // This is checked before objectOf, so a nil receiver of Free never reaches it.
    if (n->atom == PAtoms::Free && ov.isObjectOrNil() && !ov.objectPtr())
        return PValue(); // nil.Free is allowed
    PObject *obj = objectOf(ov, n->a);
    PValue out;
    if (n->atom != PAtoms::Free && n->atom != PAtoms::Destroy && obj->getProperty(*this, n->atom, nullptr, 0, out))
        return out;
    // An empty argument list makes memberCall run the member as a parameterless method.
    std::vector<PNode *> none;
    return memberCall(n, obj, none);
}

// Resolves a bare name inside `with` blocks. The slots in n->list2 are checked in their stored
// order, and the first live object that has the member takes the read, call or write. With
// assignValue set, the value is written and empty is returned. When no object takes the name,
// n->a, the name as resolved outside the blocks, is used instead.
PValue PascalInterpreter::withMember(PNode *n, const PValue *assignValue)
{
    for (PNode *slotRef : n->list2) {
        PObject *o = m_frame->vars[slotRef->slot].objectPtr();
        // Nil objects, freed objects and objects without the member are skipped, so a later slot
        // or the outer name can supply it.
        if (!o || o->freed || !o->hasMember(n->atom))
            continue;
        // Index arguments are evaluated only once an object has been chosen, so they are evaluated
        // exactly once.
        QVarLengthArray<PValue, 2> idx;
        if (n->flag == WithIndexed)
            for (PNode *e : n->list)
                idx.append(eval(e));
        if (assignValue) {
            propertySet(o, n->atom, n->name, idx.data(), int(idx.size()), *assignValue);
            return PValue();
        }
        PValue out;
        if (n->flag == WithIndexed)
            return propertyGet(o, n->atom, n->name, idx.data(), int(idx.size()));
        // A plain read prefers the property. Anything else runs the member as a method with
        // n->list as its arguments.
        if (n->flag == WithRead && n->atom != PAtoms::Free && o->getProperty(*this, n->atom, nullptr, 0, out))
            return out;
        return memberCall(n, o, n->list);
    }
    // No with-object had the member and the name has no outer binding either.
    if (!n->a)
        fail(QStringLiteral("Unbekannter Bezeichner: '%1'").arg(n->name));
    if (assignValue) {
        assign(n->a, *assignValue);
        return PValue();
    }
    return eval(n->a);
}

// Evaluates every index expression before any indexing takes place.
PValue PascalInterpreter::index(const PValue &base, PNode *n)
{
    QVarLengthArray<PValue, 2> args;
    for (PNode *e : n->list)
        args.append(eval(e));
    return indexValue(base, args.data(), int(args.size()));
}

// Applies each index to the result of the previous one, so `a[i, j]` gives the same value as
// `a[i][j]`. Example: an array with low 5 and 3 items given index 6 computes i = 1 and returns
// items[1]. Index 8 computes i = 3, which is not below 3, so an ERangeError reporting 8 is raised.
PValue PascalInterpreter::indexValue(const PValue &base, const PValue *args, int argc)
{
    PValue cur = base;
    for (int k = 0; k < argc; ++k) {
        const PValue &iv = args[k];
        // Strings are 1-based: in 'abc', index 1 gives 'a' and index 0 or 4 raises ERangeError.
        if (cur.isString()) {
            const qint64 i = iv.toInt();
            const QString &s = cur.rawString();
            if (i < 1 || i > s.size())
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs (%1)").arg(i), QStringLiteral("ERangeError"));
            // A string index yields a one-character string.
            cur = PValue(QString(s.at(int(i - 1))));
        } else if (PArray *a = cur.arrayPtr()) {
            const qint64 i = iv.toInt() - a->low;
            if (i < 0 || i >= qint64(a->items.size()))
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs (%1)").arg(i + a->low), QStringLiteral("ERangeError"));
            PValue next = a->items[size_t(i)];
            cur = next;
        } else {
            // Any other value must be an object, and the index goes to its default property with
            // one argument.
            PObject *o = objectOf(cur, nullptr);
            PValue out;
            if (!o->getDefault(*this, &iv, 1, out))
                fail(QStringLiteral("Die Klasse %1 hat keine Standard-Eigenschaft").arg(o->className()));
            cur = out;
        }
    }
    return cur;
}

// Reads a property with arguments. When no indexed property accepts them, the plain property is
// read and the arguments index its value through indexValue. Any other case fails with an error
// naming the class.
PValue PascalInterpreter::propertyGet(PObject *o, int atom, const QString &name, const PValue *args, int argc)
{
    PValue out;
    if (o->getProperty(*this, atom, args, argc, out))
        return out;
    // memo.Lines[i]: a plain property whose value is indexed
    if (argc > 0 && o->getProperty(*this, atom, nullptr, 0, out))
        return indexValue(out, args, argc);
    fail(QStringLiteral("Unbekannte Eigenschaft '%1' der Klasse %2").arg(name, o->className()));
}

// Writes a property. setProperty with the arguments is tried first. Failing that, with exactly one
// index, the plain property is read: an object value has its default property set, and an array
// value has the element written.
void PascalInterpreter::propertySet(PObject *o, int atom, const QString &name, const PValue *args, int argc,
                                    const PValue &v)
{
    if (o->setProperty(*this, atom, args, argc, v))
        return;
    PValue holder;
    if (argc > 0 && o->getProperty(*this, atom, nullptr, 0, holder)) {
        if (argc == 1 && holder.objectPtr()) {
            PObject *inner = objectOf(holder, nullptr);
            if (inner->setDefault(*this, args, 1, v))
                return;
        } else if (PArray *a = holder.arrayPtr(); a && argc == 1) {
            const qint64 i = args[0].toInt() - a->low;
            if (i < 0 || i >= qint64(a->items.size()))
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs (%1)").arg(i + a->low), QStringLiteral("ERangeError"));
            a->items[size_t(i)] = v.assignable();
            return;
        }
    }
    fail(QStringLiteral("Eigenschaft '%1' der Klasse %2 kann nicht gesetzt werden").arg(name, o->className()));
}

// Tests v against the items in order and stops at the first hit. A Range item matches when lo <= v
// <= hi and both comparisons were comparable. Example: v = 5 against [1..3, 5] fails the range at
// 5 > 3, then equals 5. Because of the `&&` chain, a range's upper bound is evaluated only when v
// >= lo.
bool PascalInterpreter::inSet(const PValue &v, PNode *n)
{
    for (PNode *item : n->list) {
        bool c1 = false, c2 = false;
        if (item->kind == PK::Range) {
            if (pascalCompare(v, eval(item->a), c1) >= 0 && pascalCompare(v, eval(item->b), c2) <= 0 && c1 && c2)
                return true;
        } else if (pascalCompare(v, eval(item), c1) == 0 && c1) {
            return true;
        }
    }
    return false;
}

// The object expression is evaluated before its arguments, and then everything goes through
// propertyGet.
PValue PascalInterpreter::evalIndexedProp(PNode *n)
{
    PObject *o = objectOf(eval(n->a), n->a);
    QVarLengthArray<PValue, 4> args;
    for (PNode *e : n->list)
        args.append(eval(e));
    return propertyGet(o, n->atom, n->name, args.data(), int(args.size()));
}

// When the base is a variable, its value is used through a pointer instead of being evaluated into
// a copy.
PValue PascalInterpreter::evalIndex(PNode *n)
{
    if (PValue *p = varPtr(n->a)) {
        // fast path: character of a string variable without copying it
        if (p->isString() && n->list.size() == 1) {
            const qint64 i = eval(n->list[0]).toInt();
            const QString &s = p->rawString();
            if (i < 1 || i > s.size())
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs (%1)").arg(i), QStringLiteral("ERangeError"));
            return PValue(QString(s.at(int(i - 1))));
        }
        return index(*p, n);
    }
    return index(eval(n->a), n);
}

// Builds a new array each time it is evaluated. A range of two one-character strings expands to
// every character between them: 'a'..'c' gives 'a', 'b', 'c'. Any other range expands to integers:
// 2..4 gives 2, 3, 4. A range whose upper bound is below its lower bound adds nothing.
PValue PascalInterpreter::evalArrayLit(PNode *n)
{
    auto arr = std::make_shared<PArray>();
    for (PNode *item : n->list) {
        if (item->kind == PK::Range) {
            const PValue lo = eval(item->a), hi = eval(item->b);
            if (lo.isString() && hi.isString() && lo.rawString().size() == 1 && hi.rawString().size() == 1) {
                for (int c = lo.rawString().at(0).unicode(); c <= hi.rawString().at(0).unicode(); ++c)
                    arr->items.push_back(PValue(QString(QChar(char16_t(c)))));
            } else {
                const qint64 l = lo.toInt(), h = hi.toInt();
                // The size after expansion is checked before anything is pushed. With 3 items
                // already present, 1..10 checks 13.
                checkItems(h - l + 1 + qint64(arr->items.size()));
                for (qint64 i = l; i <= h; ++i)
                    arr->items.push_back(PValue(i));
            }
        } else {
            arr->items.push_back(eval(item).assignable());
        }
    }
    arr->constantItems = quint64(n->value.rawInt());
    return PValue::array(arr);
}
