#pragma once
#include <QtGlobal>

#include <memory>
#include <vector>

// An ordered list that owns its items: the pages of a report, the bands of
// a page, the objects of a band. An index out of range is a fault of the
// caller and asserts; builds without assertions still refuse it (nullptr,
// nothing changed) rather than touch memory outside the list. A designer
// that may have nothing selected says so with NonePicked and asks Picked.
template <typename T>
class TfrOwnedList
{
public:
    // Add's index for "at the end".
    static constexpr int Append = -1;
    // The index of the user's selection when nothing is selected.
    static constexpr int NonePicked = -1;

    int Count() const { return int(m_items.size()); }
    T *At(int index) const
    {
        Q_ASSERT(inRange(index));
        return inRange(index) ? m_items[size_t(index)].get() : nullptr;
    }
    // The item the user picked; nullptr when nothing is picked.
    T *Picked(int index) const { return index == NonePicked ? nullptr : At(index); }
    int IndexOf(const T *item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[size_t(i)].get() == item)
                return i;
        return -1;
    }
    T *Add(std::unique_ptr<T> item, int index = Append)
    {
        Q_ASSERT(item);
        Q_ASSERT(index == Append || (index >= 0 && index <= Count()));
        if (!item)
            return nullptr;
        T *raw = item.get();
        if (index < 0 || index > Count())
            m_items.push_back(std::move(item));
        else
            m_items.insert(m_items.begin() + index, std::move(item));
        return raw;
    }
    std::unique_ptr<T> Take(int index)
    {
        Q_ASSERT(inRange(index));
        if (!inRange(index))
            return nullptr;
        auto item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    void Move(int from, int to)
    {
        Q_ASSERT(inRange(from) && inRange(to));
        if (!inRange(from) || !inRange(to) || from == to)
            return;
        auto item = Take(from);
        m_items.insert(m_items.begin() + to, std::move(item));
    }
    void Clear() { m_items.clear(); }
    void Reserve(int n) { m_items.reserve(size_t(n)); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    bool inRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<std::unique_ptr<T>> m_items;
};
