/*
 * Holds the process-wide size model as static floats and derives every editor dimension from them.
 * initValues fills the initial fractions, and setCurrentWindowHeight updates the current height.
 * Each getter multiplies the ratio of the two by a stored fraction, and line width and margins are
 * held at one pixel or more.
 */
#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"

// Each starts at 1, so the ratio and every getter give a defined value before initValues runs.
float CommonLookAndFeel::initialWindowHeight = 1.0f;
float CommonLookAndFeel::currentWindowHeight = 1.0f;
float CommonLookAndFeel::initialLineWidth = 1.0f;
float CommonLookAndFeel::initialFontHeight = 1.0f;
float CommonLookAndFeel::initialMargin = 1.0f;
float CommonLookAndFeel::initialHeaderHeight = 1.0f;
float CommonLookAndFeel::initialPageSelectorHeight = 1.0f;
float CommonLookAndFeel::initialKeyboardHeight = 1.0f;
float CommonLookAndFeel::initialPluginRatio = 1.0f;

std::string CommonLookAndFeel::updateValueText(float value)
{
    if (parameter == nullptr)
        return "";
    return parameter->stringFromValue(value);
}

void CommonLookAndFeel::initValues(float initialHeight, bool hasKeyboard, bool hasPageSelector)
{
    // A zero, negative or non-numeric height would make every getter divide
    // by it.
    if (!(initialHeight > 0.0f) || !std::isfinite(initialHeight))
        return;
    initialWindowHeight = initialHeight;
    // Worked case: H0 = 720 gives a = 2, a line width of 3, a font height of 40 and a 70 px
    // header. With both bars the plugin ratio is (720 - 70 - 50 - 100) / 720 = 250/360, the same
    // share for any height.
    const float a = initialHeight / 360.0f;
    initialLineWidth = 1.5f * a;
    initialFontHeight = 20.0f * a;
    initialMargin = 2.2f * a;
    initialHeaderHeight = 35.0f * a;
    initialPageSelectorHeight = hasPageSelector ? 25.0f * a : 0.0f;
    initialKeyboardHeight = hasKeyboard ? 50.0f * a : 0.0f;
    initialPluginRatio = (initialHeight - initialHeaderHeight - initialPageSelectorHeight - initialKeyboardHeight)
                         / initialHeight;
}

void CommonLookAndFeel::setCurrentWindowHeight(float height)
{
    if (std::isnan(height))
        return;
    // A height of 0 makes the ratio 0: fonts and bars shrink to nothing, while line width and
    // margins stay at one pixel.
    currentWindowHeight = std::max(0.0f, height);
}

float CommonLookAndFeel::getCurrentRatio()
{
    return currentWindowHeight / initialWindowHeight;
}

juce::Font CommonLookAndFeel::getValueFont()
{
    auto font = Zelora::getFontLight();
    // Example: opened at 720 with both bars and now 360 tall, r = 0.5 and the font is 0.5 x 40 x
    // 250/360, about 13.9 px.
    font.setHeight(getCurrentRatio() * (initialFontHeight * initialPluginRatio));
    return font;
}

juce::Font CommonLookAndFeel::getTitleFont()
{
    auto font = getValueFont();
    font.setHeight(font.getHeight() * 1.5f);
    return font;
}

float CommonLookAndFeel::getLineWidth()
{
    // The clamp matters only for small windows: at r = 0.25 in the case above, 0.25 x 3 x 0.69 is
    // about 0.52, which rises to 1.
    return (float)std::max(1.0, (double)(getCurrentRatio() * initialLineWidth * initialPluginRatio));
}

float CommonLookAndFeel::getRectLineWidth()
{
    return getLineWidth() * 0.5f;
}

float CommonLookAndFeel::getHorizontalMargin()
{
    return (float)std::max(1.0, (double)(getCurrentRatio() * initialMargin * initialPluginRatio));
}

float CommonLookAndFeel::getVerticalMargin()
{
    return 2.0f * getHorizontalMargin();
}

float CommonLookAndFeel::getHeaderHeight()
{
    return getCurrentRatio() * initialHeaderHeight;
}

float CommonLookAndFeel::getPageSelectorHeight()
{
    return getCurrentRatio() * initialPageSelectorHeight;
}

float CommonLookAndFeel::getKeyboardHeight()
{
    return getCurrentRatio() * initialKeyboardHeight;
}
