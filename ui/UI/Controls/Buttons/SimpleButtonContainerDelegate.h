#pragma once

class UIContainer;

// Receives the clicks of a push button (SimpleButtonContainer): the
// bit-flag group for its "ALL" button, the product editor for its own.
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;
    // `sender` is the button's container.
    virtual void onButtonClicked(UIContainer* sender) = 0;
};
