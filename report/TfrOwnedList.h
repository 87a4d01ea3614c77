#pragma once
#include <memory>
#include <vector>

// An ordered list that owns its items: the pages of a report, the bands of
// a page, the objects of a band. Index-based editing ignores indexes out of
// range (Add appends then), so a designer can pass what the user pointed at.
template <typename T>
class TfrOwnedList
{
public:
    int Count() const { return int(m_items.size()); }
    T *At(int index) const { return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr; }
    int IndexOf(const T *item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[size_t(i)].get() == item)
                return i;
        return -1;
    }
    T *Add(std::unique_ptr<T> item, int index = -1)
    {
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
        if (index < 0 || index >= Count())
            return nullptr;
        auto item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    void Move(int from, int to)
    {
        if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
            return;
        auto item = Take(from);
        m_items.insert(m_items.begin() + to, std::move(item));
    }
    void Clear() { m_items.clear(); }
    void Reserve(int n) { m_items.reserve(size_t(n)); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
