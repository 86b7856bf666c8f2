/*
 * Draws a curve-shape value as the sigmoid it gives, a fainter copy for the modulated value, and
 * feedback values as dots on the curve; it also lets a drag or a double click edit the value.
 * Listener calls only set needsRepaint. update, on the editor tick, polls the dots and modulation
 * cells, keeps the last values it saw, and repaints at most once per tick when anything changed. A
 * left press opens an undo transaction, a drag writes a plain value relative to the value at that
 * press, and a double click writes the default.
 */
#include "UI/Controls/Curves/SimpleCurveView.h"

#include <algorithm>
#include <cmath>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
// A value that differs from the one stored, a NaN counting as a change.
bool changed(float stored, float seen)
{
    // If either value is NaN, the pair counts as changed, so a cell that holds NaN sets a repaint
    // on every tick.
    return seen != stored || std::isnan(seen) || std::isnan(stored);
}
} // namespace

float SimpleCurveView::sigmoid(float x, float k)
{
    // k = 0 gives the identity, and x = 1 maps to 1 for any k other than 1. With k 0.5, x 0.5 maps
    // to 0.25 / 1.0 = 0.25.
    return (x - x * k) / (1.0f + k - 2.0f * k * std::abs(x));
}

float SimpleCurveView::invertSigmoid(float y, float k)
{
    // Undoes sigmoid for the same k: y 0.25 with k 0.5 gives 0.375 / 0.75 = 0.5.
    return (k + 1.0f) * y / (2.0f * k * std::abs(y) + 1.0f - k);
}

// The value is ignored: paint reads it from the host parameter.
void SimpleCurveView::setValue(float)
{
    needsRepaint.store(true, std::memory_order_relaxed);
}

void SimpleCurveView::setUseNegativeCurve(bool negative)
{
    useNegativeCurve.store(negative, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_relaxed);
}

void SimpleCurveView::setFeedbackValuesCount(std::size_t count)
{
    // Capped by the local array and, once the cell exists, by its size, so update and paint never
    // read past either.
    count = std::min(count, feedbackValues.size());
    if (dotsCell.hasCell())
        count = std::min(count, (std::size_t)dotsCell.size);
    feedbackValuesCount = count;
}

float SimpleCurveView::currentValue() const
{
    // Plain units, the same units the default and a drag use; 0 before attach.
    return hostParameter != nullptr ? hostParameter->convertFrom0to1(hostParameter->getValue()) : 0.0f;
}

void SimpleCurveView::update()
{
    if (dotsCell.hasCell())
    {
        for (std::size_t i = 0; i < feedbackValuesCount; ++i)
        {
            const float v = dotsCell.read((int)i);
            if (changed(feedbackValues[i], v))
            {
                feedbackValues[i] = v;
                needsRepaint.store(true, std::memory_order_relaxed);
            }
        }
    }
    if (modulationCell.hasCell())
    {
        const float v = modulationCell.read();
        if (changed(lastModulationCell, v))
        {
            lastModulationCell = v;
            // Converted to plain units so paint can compare it with the main curve's k.
            if (hostParameter != nullptr)
                modulatedValue = hostParameter->convertFrom0to1(v);
            needsRepaint.store(true, std::memory_order_relaxed);
        }
    }
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
        repaint();
}

void SimpleCurveView::paintCurve(juce::Graphics& g, juce::Rectangle<float> area, float k, float alpha, bool isMain)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const bool bipolar = useNegativeCurve.load(std::memory_order_relaxed);
    // Bipolar maps t to -1..1, and the sigmoid's -1..1 output spans the full height through the
    // 0.5 factor; unipolar uses 0..1 directly.
    const float f = bipolar ? 0.5f : 1.0f;
    curvePath.clear();
    curvePath.startNewSubPath(x, y + h);
    for (int i = 0; i < 100; ++i)
    {
        const float t = (float)i / 100.0f;
        const float u = bipolar ? 2.0f * t - 1.0f : t;
        const float s = sigmoid(u, k);
        curvePath.lineTo(x + t * w, y + (1.0f - s) * f * h);
    }
    // The loop stops at t = 0.99, so the path ends exactly at the top-right, where the sigmoid
    // reaches 1.
    curvePath.lineTo(x + w, y);
    g.setColour(mainColor.withAlpha(isGrey ? 0.1f : alpha));
    // Only the main curve thickens on hover.
    const float width = CommonLookAndFeel::getLineWidth() * (isMain && isHovered ? 2.2f : 1.8f);
    g.strokePath(curvePath, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SimpleCurveView::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const float W = area.getWidth(), H = area.getHeight();
    const float k = currentValue();
    paintCurve(g, area, k, 0.5f, true);

    // A NaN cell gives no curve.
    if (modulationCell.hasCell() && modulatedValue != k && !std::isnan(modulatedValue))
        paintCurve(g, area, modulatedValue, 0.2f, false);

    if (dotsCell.hasCell())
    {
        g.setColour(isGrey ? mainColor.withAlpha(Zelora::kGreyAlpha) : mainColor);
        const float d = 5.0f * CommonLookAndFeel::getLineWidth();
        const bool bipolar = useNegativeCurve.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < feedbackValuesCount; ++i)
        {
            const float v = feedbackValues[i];
            // Written as a negated range test so that NaN values fail and are skipped too.
            if (!(v >= -1.0f && v <= 1.0f))
                continue;
            // The search covers earlier entries only, so the first occurrence of a value is the
            // one drawn.
            if (std::find(feedbackValues.begin(), feedbackValues.begin() + (std::ptrdiff_t)i, v)
                != feedbackValues.begin() + (std::ptrdiff_t)i)
                continue; // one circle per value
            // The dot's x is the input that yields v on the current curve; bipolar maps p from
            // -1..1 to 0..W.
            const float p = invertSigmoid(v, k);
            const float cx = bipolar ? W * (0.5f * p + 0.5f) : W * p;
            const float cy = bipolar ? H * (1.0f - (0.5f * v + 0.5f)) : H * (1.0f - v);
            g.fillEllipse(cx - d / 2.0f, cy - d / 2.0f, d, d);
        }
    }

    g.setColour(isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
    g.drawRect(area, CommonLookAndFeel::getRectLineWidth());
}

void SimpleCurveView::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    needsRepaint.store(true, std::memory_order_relaxed);
}

void SimpleCurveView::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store(true, std::memory_order_relaxed);
}

// A right press belongs to the container, which opens the control editor.
void SimpleCurveView::mouseDown(const juce::MouseEvent& event)
{
    // A right press opens no transaction and records no start, and a right drag then writes
    // nothing.
    if (event.mods.isRightButtonDown())
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    mouseDownPosition = event.getPosition();
    mouseDownValue = currentValue();
}

void SimpleCurveView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || hostParameter == nullptr)
        return;
    const auto p = event.getPosition();
    const float W = (float)getWidth(), H = (float)getHeight();
    // The drag is measured along the down-right diagonal: in a 100 by 100 view, the half diagonal
    // is 70.7, so moving 50 right adds 0.7071 * 50 / 70.7 = 0.5, and moving 50 up subtracts the
    // same amount.
    const float along = (float)((p.x + p.y) - (mouseDownPosition.x + mouseDownPosition.y));
    writePlainValue(*hostParameter, mouseDownValue + 0.7071f * along / (0.5f * std::sqrt(W * W + H * H)));
}

// Whatever the button: a left double click's write joins the transaction
// its second press opened.
void SimpleCurveView::mouseDoubleClick(const juce::MouseEvent&)
{
    if (hostParameter != nullptr)
        writePlainValue(*hostParameter, defaultValue);
}
