#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"

// A group of toggles laid out in a grid, with an optional extra push button
// after them (the bit-flag group's "ALL"). The editor knows only the group:
// the group attaches, refreshes, colours and greys its toggles.
//
// Grid: the items (toggles, then the extra button) fill `columnsCount`
// columns row by row. When the last row is not full, its last item widens
// over the free cells of that row. With `visibleButtonCount` set, only that
// many items show; the grid keeps rows for that count, so a count above the
// items leaves cells empty rather than widening anything.
class OnOffGroupContainerBase : public UIContainer
{
public:
    // Bound to the first parameter of the list (none for an empty list).
    OnOffGroupContainerBase(std::vector<ZeloraDSP::Parameter*> parameters, std::string title,
                            std::vector<std::string> valueNames);
    ~OnOffGroupContainerBase() override;

    void resized() override;
    // Attaches every toggle; the extra button binds nothing.
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // Refreshes every toggle.
    void update() override;

    // A count of 0 counts as one column.
    void setColumnsCount(size_t count);
    // 0 shows every item.
    void setVisibleButtonCount(size_t count);
    // Toggle i takes the texts values[i]; toggles past the list keep theirs.
    void setStringValues(std::vector<std::vector<std::string>> values);

    SimpleButtonContainer* extraButton = nullptr; // owned; laid out after the toggles
    std::vector<OnOffContainer*> buttons;         // owned, in creation order
    size_t columnsCount = 2;
    size_t visibleButtonCount = 0;

protected:
    // Adds a toggle built by a subclass: visible, no title, no margins.
    void addToggle(OnOffContainer* toggle);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffGroupContainerBase)
};
