#pragma once

#include <string>

#include "UI/Controls/Filters/FilterView.h"
#include "UI/Controls/XYControlContainer.h"

// The filter response display as a control: a FilterView below the title,
// bound to the cutoff frequency (X, the container's own parameter) and the
// resonance (Y) like every XY pad. The product sets the filter's type and
// order.
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer(ZeloraDSP::Parameter* frequency, ZeloraDSP::Parameter* resonance, std::string title);
    // Leaves the tree first: a listener call from another thread must not
    // reach the object while it is being taken apart.
    ~FilterContainer() override;

    void setType(ZeloraDSP::BiquadFilterType type);
    void setOrder(int order);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterContainer)
};
