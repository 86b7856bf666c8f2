#pragma once
// The size model is global: a test that sets it for its own window puts it
// back, so that the next test starts from the same model.

#include "LookAndFeel/CommonLookAndFeel.h"

namespace TestSupport
{
// Sets the size model for a window of `height` (by default of initial height
// 360, with keyboard and page selector) for the life of the object, then
// restores the initial size of 360.
class ScopedWindowHeight
{
public:
    explicit ScopedWindowHeight(float height, float initialHeight = 360.0f)
    {
        CommonLookAndFeel::initValues(initialHeight, true, true);
        CommonLookAndFeel::setCurrentWindowHeight(height);
    }
    ~ScopedWindowHeight()
    {
        CommonLookAndFeel::initValues(360.0f, true, true);
        CommonLookAndFeel::setCurrentWindowHeight(360.0f);
    }

    ScopedWindowHeight(const ScopedWindowHeight&) = delete;
    ScopedWindowHeight& operator=(const ScopedWindowHeight&) = delete;
};
} // namespace TestSupport
