#include "UI/Performance/WheelView.h"

#include <cmath>

namespace
{
constexpr double kPitchCentre = 0.5;
}

WheelView::WheelView(WheelViewDelegate* d, WheelViewDelegate::WheelType type) : delegate(d), wheelType(type)
{
    slider = new juce::Slider();
    slider->setLookAndFeel(&lookAndFeel);
    slider->setSliderStyle(juce::Slider::LinearVertical);
    slider->setRange(0.0, 1.0, 0.0);
    // A wheel shows no value text. Without a text box, showing a value from
    // the input on the editor's timer builds no string.
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider->addListener(this);
    addAndMakeVisible(slider);
    if (wheelType == WheelViewDelegate::kPitchWheel)
        slider->setValue(kPitchCentre, juce::dontSendNotification);
    settledValue = slider->getValue();
}

WheelView::~WheelView()
{
    slider->removeListener(this);
    if (leftBent)
        report((float)kPitchCentre);
    slider->setLookAndFeel(nullptr);
    delete slider;
}

void WheelView::setValue(float value)
{
    pendingValue.store(value, std::memory_order_relaxed);
    hasPendingValue.store(true, std::memory_order_release);
}

void WheelView::update()
{
    if (!hasPendingValue.exchange(false, std::memory_order_acquire))
        return;
    const float value = pendingValue.load(std::memory_order_relaxed);
    if (!std::isfinite(value))
        return;
    // Shown without a notification: the value came from the kernel's own
    // input, and the kernel now holds it rather than any bend of ours.
    slider->setValue(juce::jlimit(0.0, 1.0, (double)value), juce::dontSendNotification);
    settledValue = slider->getValue();
    leftBent = false;
}

void WheelView::resized()
{
    slider->setBounds(getLocalBounds());
}

void WheelView::sliderValueChanged(juce::Slider*)
{
    const double value = slider->getValue();
    if (value == settledValue)
        return;
    settledValue = value;
    report((float)value);
}

void WheelView::sliderDragEnded(juce::Slider*)
{
    // Reported when the notification arrives, as a move would be.
    if (wheelType == WheelViewDelegate::kPitchWheel)
        slider->setValue(kPitchCentre, juce::sendNotificationAsync);
}

void WheelView::report(float value)
{
    if (wheelType == WheelViewDelegate::kPitchWheel)
        leftBent = value != (float)kPitchCentre;
    if (delegate != nullptr)
        delegate->onWheelValueChanged(wheelType, value);
}
