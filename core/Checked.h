#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// The answer of a check that must not throw: a value, or the German reason
// why there is none. A refusal here is an ordinary answer (a template that
// does not parse, an expression the user is still typing); a failure that
// ends the operation throws Exception instead. A failed Checked always
// carries a reason; a successful one never does.
//
//   Checked<int> n = readCount(text);
//   if (!n)
//       return n.Reason();
//   use(*n);
template <typename T>
class Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}
    static Checked Failed(QString reason)
    {
        Q_ASSERT(!reason.isEmpty());
        return Checked(std::move(reason), 0);
    }

    explicit operator bool() const { return m_value.has_value(); }
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }
    // Empty exactly when the check passed.
    const QString &Reason() const { return m_reason; }

private:
    Checked(QString reason, int) : m_reason(std::move(reason)) {}

    std::optional<T> m_value;
    QString m_reason;
};

// A check that answers no value, only whether it passed: a default one
// passed, a Failed one carries its reason.
//
//   const Checked<void> check = checkLines(lines);
//   if (!check)
//       show(check.Reason());
template <>
class Checked<void>
{
public:
    Checked() = default;
    static Checked Failed(QString reason)
    {
        Q_ASSERT(!reason.isEmpty());
        return Checked(std::move(reason));
    }

    explicit operator bool() const { return m_reason.isEmpty(); }
    // Empty exactly when the check passed.
    const QString &Reason() const { return m_reason; }

private:
    explicit Checked(QString reason) : m_reason(std::move(reason)) {}

    QString m_reason;
};
