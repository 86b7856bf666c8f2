/*
 * Builds the "PATTERN" knob container, which owns a PatternKnob picture placed inside the margins
 * and under the title, behind the slider. setMainColor gives one colour to both the knob and the
 * picture. update runs the base refresh first. It then copies the step and pattern pointer
 * published by the two atomics the picture watches, and repaints only when either of them changed.
 */
#include "PatternKnobContainer.h"

#include "PatternKnob.h"

PatternKnobContainer::PatternKnobContainer() : KnobContainer("PATTERN")
{
    patternKnob = new PatternKnob();
    // Every press and drag over the picture belongs to the knob.
    patternKnob->setInterceptsMouseClicks(false, false);
    needsUpdate = true;
    addAndMakeVisible(patternKnob);
    patternKnob->toBack(); // behind the slider, which paints over it
}

PatternKnobContainer::~PatternKnobContainer()
{
    // addAndMakeVisible does not take ownership of a child component, so the container deletes the
    // picture itself.
    delete patternKnob;
}

void PatternKnobContainer::resized()
{
    KnobContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The picture fills what is left after the margins and the title. For example, with height
    // 100, top and bottom margins of 5 and a title of 20, the picture is 70 pixels high and starts
    // at y 25.
    patternKnob->setBounds((int)left, (int)(top + titleHeight), (int)((float)getWidth() - (left + getRightMargin())),
                           (int)((float)getHeight() - titleHeight - (top + getBottomMargin())));
}

void PatternKnobContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    KnobContainer::attach(tree);
}

void PatternKnobContainer::setMainColor(juce::Colour colour)
{
    SliderContainer::setMainColor(colour);
    patternKnob->mainColor = colour;
}

void PatternKnobContainer::update()
{
    KnobContainer::update();
    auto& view = *patternKnob;
    if (view.watchedStep != nullptr)
    {
        const int played = view.watchedStep->load(std::memory_order_relaxed);
        if (played != view.step)
        {
            view.step = played;
            view.needsRepaint = true;
        }
    }
    if (view.watchedPattern != nullptr)
    {
        const auto* shown = view.watchedPattern->load(std::memory_order_relaxed);
        // This compares addresses, so a pattern is seen as new only when the atomic points
        // somewhere else.
        if (shown != view.pattern)
        {
            view.pattern = shown;
            view.needsRepaint = true;
        }
    }
    if (view.needsRepaint)
    {
        view.repaint();
        // The flag is cleared after the repaint request, so later ticks repaint only on a new
        // change.
        view.needsRepaint = false;
    }
}
