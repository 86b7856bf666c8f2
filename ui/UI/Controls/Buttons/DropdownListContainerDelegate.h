#pragma once

#include <string>

class DropdownListContainer;

// The owner of an unbound dropdown list: hears each choice made with the
// arrows or in the pop-up.
class DropdownListContainerDelegate
{
public:
    virtual ~DropdownListContainerDelegate() = default;
    virtual void onDropdownListItemSelected(DropdownListContainer* list, int index, std::string title) = 0;
};
