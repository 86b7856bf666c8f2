/*
 * Draws a phaser's notches and turns horizontal drags into frequency writes. paint clips to a
 * bowed border, strokes a grid at fixed frequencies, fills both notch rows with one gradient, and
 * then strokes the border over them. The notch arrays arrive through setValues, and each setter
 * repaints. A drag depends on mouseDown, which records the press point and the frequency as a
 * note. Every drag event then recomputes the frequency from that origin, so repeated events at one
 * position write the same value.
 */
#include "UI/Controls/Filters/PhaserViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"
#include "UI/Controls/Filters/FilterView.h"

PhaserViewContainer::PhaserViewContainer(ZeloraDSP::Parameter* boundParameter, ZeloraDSP::Parameter* frequency,
                                         std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle)), frequencyParameter(frequency)
{
}

PhaserViewContainer::~PhaserViewContainer() = default;

void PhaserViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    valueTreeState = &tree;
    if (frequencyParameter != nullptr)
        frequencyHostParameter = tree.getParameter(juce::String(frequencyParameter->name));
}

void PhaserViewContainer::setNotchesCount(int count)
{
    if (count == notchesCount)
        return;
    notchesCount = count;
    repaint();
}

void PhaserViewContainer::setFeedback(float feedback)
{
    // Maps the feedback magnitude onto a width factor of 3..5: a feedback of 0 gives 3, and 100 or
    // -100 gives 5.
    notchWidthFactor = 3.0f + 2.0f * std::abs(feedback) / 100.0f;
    repaint();
}

void PhaserViewContainer::setDepth(float newDepth)
{
    // The percentage becomes the gradient's alpha, so 100 is fully opaque and 50 is half.
    depth = newDepth / 100.0f;
    repaint();
}

void PhaserViewContainer::setValues(float* centres, float* spreads)
{
    notchCentres = centres;
    notchSpreads = spreads;
    repaint();
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // An empty border marks it stale, and drawBorder rebuilds it at the new size on the next
    // paint.
    borderPath.clear();
}

float PhaserViewContainer::proportionForFrequency(float frequency) const
{
    // A4 (440 Hz) is note 69, and the note is placed within minNote..maxNote. For example, 1000 Hz
    // is note 83.21, which gives (83.21 - 13) / 125 = 0.56. Frequencies beyond the range stick to
    // an edge.
    const float note = 12.0f * std::log2(frequency / 440.0f) + 69.0f;
    return std::clamp((note - (float)minNote) / (float)(maxNote - minNote), 0.0f, 1.0f);
}

void PhaserViewContainer::drawBorder(juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();
    // The top and bottom edges are quadratics with control points at one third and two thirds of
    // the height, so they bow toward the middle. Clipping to the outline keeps the grid and
    // notches inside it.
    if (borderPath.isEmpty())
    {
        borderPath.startNewSubPath(1.0f, 1.0f);
        borderPath.lineTo(1.0f, (float)(H - 1));
        borderPath.quadraticTo((float)(W / 2), (float)(2 * H / 3), (float)(W - 1), (float)(H - 1));
        borderPath.lineTo((float)(W - 1), 1.0f);
        borderPath.quadraticTo((float)(W / 2), (float)(H / 3), 1.0f, 1.0f);
    }
    g.reduceClipRegion(borderPath);
}

void PhaserViewContainer::drawGrid(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    // Minor lines go first, at alpha 0.1, so the major lines at 0.4 lie over them.
    const auto stroke = [&](const std::vector<int>& frequencies, float alpha) {
        gridPath.clear();
        for (int f : frequencies)
        {
            const float x = W * proportionForFrequency((float)f);
            gridPath.startNewSubPath(x, 0.0f);
            gridPath.lineTo(x, H);
        }
        g.setColour(juce::Colours::white.withAlpha(alpha));
        g.strokePath(gridPath, juce::PathStrokeType(lw));
    };
    stroke(minorGridFrequencies, 0.1f);
    stroke(majorGridFrequencies, 0.4f);

    // This line separates the two notch rows.
    const float middle = (float)(getHeight() / 2);
    gridPath.clear();
    gridPath.startNewSubPath(0.0f, middle);
    gridPath.lineTo(W, middle);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.strokePath(gridPath, juce::PathStrokeType(lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PhaserViewContainer::drawNotches(juce::Graphics& g)
{
    // No notches are drawn until setValues hands over both arrays.
    if (notchCentres == nullptr || notchSpreads == nullptr)
        return;
    const float W = (float)getWidth();
    juce::ColourGradient rainbow(Zelora::mauve.withAlpha(depth), 0.0f, 0.0f, Zelora::red.withAlpha(depth), W, 0.0f,
                                 false);
    rainbow.addColour(0.2, Zelora::blue.withAlpha(depth));
    rainbow.addColour(0.4, Zelora::green.withAlpha(depth));
    rainbow.addColour(0.6, Zelora::yellow.withAlpha(depth));
    rainbow.addColour(0.8, Zelora::orange.withAlpha(depth));

    notchPath.clear();
    // Row 0 fills the top half and row 1 the bottom half.
    const int rowHeight = getHeight() / 2;
    // With the default factor of 4 and a width of 500, the half width is 0.0011 * 4 * 500 = 2.2
    // px, giving bars 4.4 px wide.
    const float halfWidth = 0.0022f * 0.5f * notchWidthFactor * W;
    const float span = (float)(maxNote - minNote);
    for (int row = 0; row < 2; ++row)
    {
        // Higher spreads pull the notches together; 24 dB is the reference.
        const float s = std::pow(10.0f, 0.8f * 0.05f * (notchSpreads[row] - 24.0f));
        for (int j = 0; j < notchesCount; ++j)
        {
            // Symmetric around the centre, denser near it.
            const float a = std::atanh((float)(2 * j - (notchesCount - 1)) / (float)notchesCount);
            const float note = notchCentres[row] - 1.3f * a / s;
            const float t = (note - (float)minNote) / span;
            // The negated test also drops NaN positions, along with notes outside
            // minNote..maxNote.
            if (!(t >= 0.0f && t <= 1.0f))
                continue;
            notchPath.addRectangle(t * W - halfWidth, (float)(row * rowHeight), 2.0f * halfWidth, (float)rowHeight);
        }
    }
    // A single fill for all bars lets each bar's colour follow its x position across the rainbow.
    g.setGradientFill(rainbow);
    g.fillPath(notchPath);
}

void PhaserViewContainer::paint(juce::Graphics& g)
{
    // The clip set here still holds when the border is stroked last, so only the part of that
    // thick stroke inside the outline shows.
    drawBorder(g);
    drawGrid(g);
    drawNotches(g);
    g.setColour(juce::Colours::white);
    g.strokePath(borderPath, juce::PathStrokeType(3.0f * CommonLookAndFeel::getLineWidth()));
}

void PhaserViewContainer::mouseDown(const juce::MouseEvent& event)
{
    // These presses return before any transaction is opened or any origin is recorded.
    if (event.mods.isRightButtonDown() || isRepeatedPress(event))
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    pressPosition = event.getEventRelativeTo(this).getPosition();
    // Without a host parameter the origin is 0 Hz, which noteForFrequency turns into note -1500.
    // mouseDrag then writes nothing.
    const float frequency = frequencyHostParameter != nullptr
                                ? frequencyHostParameter->convertFrom0to1(frequencyHostParameter->getValue())
                                : 0.0f;
    noteAtPress = FilterView::noteForFrequency(frequency);
}

// The container hears a drag on its own area twice (as the component and as
// its own listener): the value follows the press, so both write the same.
void PhaserViewContainer::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || frequencyHostParameter == nullptr)
        return;
    const int x = event.getEventRelativeTo(this).getPosition().x;
    // The full width is 127 semitones. For example, on a 254 px wide control, a move of 20 px to
    // the right adds 10 semitones.
    const float note = noteAtPress + (float)(x - pressPosition.x) / (float)getWidth() * 127.0f;
    writePlainValue(*frequencyHostParameter, FilterView::frequencyForNote(note));
}
