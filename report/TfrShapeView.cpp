/*
 * Clone copies a shape object whole through its copy constructor.
 */
#include "report/TfrShapeView.h"

std::unique_ptr<TfrView> TfrShapeView::Clone() const
{
    return std::make_unique<TfrShapeView>(*this);
}
