#pragma once

#include "UI/Controls/Buttons/OnOffGroupContainerBase.h"

// One on/off toggle per parameter of a list, in a grid. Toggle i shows the
// value name i in both states (or "ON" / "OFF" past the names).
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer(std::vector<ZeloraDSP::Parameter*> parameters, std::string title,
                        std::vector<std::string> valueNames);
    ~OnOffGroupContainer() override = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffGroupContainer)
};
