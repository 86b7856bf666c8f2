#pragma once

#include <vector>

#include "UI/Controls/ControlParameter.h"

// Receives the right clicks on containers (the editor frame implements it
// and opens the control editor on the listed parameters).
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;
    // One entry per parameter the clicked control stands for.
    virtual void onRightClickOnControl(std::vector<ControlParameter> parameters) = 0;
};
