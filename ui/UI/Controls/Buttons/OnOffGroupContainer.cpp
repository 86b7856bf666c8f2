/*
 * Builds one untitled on/off toggle per parameter, in list order, and hands each to the group
 * base, which lays them out.
 */
#include "UI/Controls/Buttons/OnOffGroupContainer.h"

OnOffGroupContainer::OnOffGroupContainer(std::vector<ZeloraDSP::Parameter*> parameters, std::string newTitle,
                                         std::vector<std::string> valueNames)
    : OnOffGroupContainerBase(parameters, std::move(newTitle), valueNames)
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        std::vector<std::string> texts;
        // Only name i goes to toggle i, so that toggle shows it in both states.
        if (i < valueNames.size())
            texts.push_back(valueNames[i]);
        addToggle(new OnOffContainer(parameters[i], "", texts));
    }
    needsUpdate = true;
}
