/*
 * Passes the filter's type and order through to its FilterView, and detaches both parameter
 * bindings when the container is destroyed.
 */
#include "UI/Controls/Filters/FilterContainer.h"

FilterContainer::FilterContainer(ZeloraDSP::Parameter* frequency, ZeloraDSP::Parameter* resonance, std::string title)
    : XYControlContainer<FilterView>(frequency, resonance, std::move(title))
{
}

FilterContainer::~FilterContainer()
{
    xBinding.detach();
    yBinding.detach();
}

void FilterContainer::setType(ZeloraDSP::BiquadFilterType type)
{
    view->setType(type);
}

void FilterContainer::setOrder(int order)
{
    view->setOrder(order);
}
