/*
 * Gives a line object a copy of itself via its copy constructor.
 */
#include "report/TfrLineView.h"

std::unique_ptr<TfrView> TfrLineView::Clone() const
{
    return std::make_unique<TfrLineView>(*this);
}
