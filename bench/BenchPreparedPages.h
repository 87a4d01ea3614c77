#pragma once
// Whether two preparations gave the same pages: the same objects with the
// same texts at the same places. A benchmark checks this before it trusts
// a time.
#include "report/TfrPreparedPages.h"

namespace BenchPreparedPages {

inline bool Same(const TfrPreparedPages &a, const TfrPreparedPages &b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        const auto &x = a.Page(i)->Objects, &y = b.Page(i)->Objects;
        if (x.size() != y.size())
            return false;
        for (size_t k = 0; k < x.size(); ++k)
            if (x[k]->Memo != y[k]->Memo || x[k]->Rect != y[k]->Rect)
                return false;
    }
    return true;
}

} // namespace BenchPreparedPages
