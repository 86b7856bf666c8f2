/*
 * Builds the sixteen-step sequencer editor: each step is a child of this container, and the grid,
 * added last, sits above the steps to take the mouse. Setters from the owner fan out to the grid
 * and to every step. onValueSet and setSequencerLength keep each shown step's nextValue equal to
 * the start level of the step after it, with wrap-around. update moves the playhead from two
 * kernel feedback floats, then refreshes the steps. resized positions all sixteen steps by the
 * shown length and hides those past it.
 */
#include "UI/Controls/Curves/CurveSequencerContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Instrument/DSPKernel.h"

namespace
{
constexpr int kSteps = 16;
}

CurveSequencerContainer::CurveSequencerContainer(ZeloraDSP::Parameter* first, std::vector<ZeloraDSP::Parameter*> linked,
                                                 std::string newTitle)
    : UIContainer(first, std::move(newTitle))
{
    grid = new CurveSequencerGrid();
    // Set so the editor calls update, which drives the playhead and the step refreshes.
    needsUpdate = true;
    std::vector<ZeloraDSP::Parameter*> list{first};
    list.insert(list.end(), linked.begin(), linked.end());
    // Curve modes are bound only when the list holds exactly 32 parameters. Any other count binds
    // the values alone, and the footer area is not reserved.
    const bool withCurves = list.size() == 2 * kSteps;
    valueAreaRatio = withCurves ? 0.88f : 1.0f;
    // A list too short (the factory refuses one) leaves the missing steps unbound.
    list.resize(std::max(list.size(), (size_t)kSteps), nullptr);
    for (int i = 0; i < kSteps; ++i)
    {
        // Step i takes the value parameter at i and, with curves, the mode parameter at i + 16.
        auto* step = new CurveSequencerStep(i, list[(size_t)i], withCurves ? list[(size_t)(i + kSteps)] : nullptr);
        step->delegate = this;
        step->valueAreaRatio = valueAreaRatio;
        grid->steps.push_back(step);
        addAndMakeVisible(step);
    }
    grid->valueAreaRatio = valueAreaRatio;
    addAndMakeVisible(grid);
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // The steps are children of this container but are listed in the grid, so they are deleted
    // through the grid's list before the grid itself.
    for (auto* step : grid->steps)
        delete step;
    grid->steps.clear();
    delete grid;
}

void CurveSequencerContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // The grid keeps the tree so that a press can open an undo transaction on it.
    grid->valueTreeState = &tree;
    for (auto* step : grid->steps)
        step->attach(tree);
}

void CurveSequencerContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    for (auto* step : grid->steps)
        step->setColor(colour);
    updateColors();
}

void CurveSequencerContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    for (auto* step : grid->steps)
        step->setIsGrey(grey);
    grid->isGrey = grey;
}

void CurveSequencerContainer::update()
{
    if (!isGrey && playheadCell != nullptr)
        updatePlayhead();
    for (auto* step : grid->steps)
        step->update();
}

void CurveSequencerContainer::updatePlayhead()
{
    const float p = ZeloraDSP::DSPKernel::readFeedback(playheadCell);
    const float v = ZeloraDSP::DSPKernel::readFeedback(playheadCell + 1);
    // A NaN position means there is no playhead to show; the value read alongside it is then
    // unused.
    if (std::isnan(p))
        return;
    // For example, p = 5.3 gives step 5, at fraction 0.3 of its width. Positions outside 0..16 are
    // ignored.
    const float k = std::floor(p);
    if (k < 0.0f || k > (float)(kSteps - 1))
        return;
    auto* step = grid->steps[(size_t)k];
    // When the playhead moves to another step, -1 clears it from the step it left.
    if (lastPlayheadStep != nullptr && lastPlayheadStep != step)
    {
        lastPlayheadStep->playheadPosition = -1.0f;
        lastPlayheadStep->needsRefresh.store(true, std::memory_order_relaxed);
    }
    const float f = p - k;
    // The refresh flag is raised only on a real change, so a still playhead causes no redraw.
    if (step->playheadPosition != f || step->playheadValue != v)
    {
        step->playheadPosition = f;
        step->playheadValue = v;
        step->needsRefresh.store(true, std::memory_order_relaxed);
    }
    lastPlayheadStep = step;
}

void CurveSequencerContainer::chainInto(int index)
{
    // Step 0 is led into by the last shown step. For example, with length 8, chainInto(0) sets
    // step 7's nextValue.
    const int previous = index == 0 ? sequencerLength - 1 : index - 1;
    grid->steps[(size_t)previous]->nextValue = grid->steps[(size_t)index]->startLevel();
}

// Steps beyond the length are hidden: they lead nothing, or step 8 of a
// length-8 sequence would bend step 7's ramp away from step 0.
void CurveSequencerContainer::onValueSet(int index, float)
{
    // Only the shown steps 0..length-1 are chained.
    if (index < 0 || index >= sequencerLength)
        return;
    chainInto(index);
    repaint();
}

void CurveSequencerContainer::setSequencerLength(int length)
{
    // For example, 20 becomes 16 and 0 becomes 1. Every shown step is re-chained, because the step
    // that wraps to step 0 has changed.
    sequencerLength = std::clamp(length, 1, kSteps);
    grid->setLength(sequencerLength);
    for (int i = 0; i < sequencerLength; ++i)
        chainInto(i);
    // resized hides the steps past the length and widens the rest to fill the grid.
    resized();
}

void CurveSequencerContainer::setResolution(float stepsPerBeat)
{
    resolution = stepsPerBeat;
    updateColors();
    repaint();
}

void CurveSequencerContainer::updateColors()
{
    // Runs of one beat; below one step per beat, of one bar (4 beats), then
    // of four bars; with no resolution, one run.
    int group = 0;
    // For example, at 4 steps per beat the run is 4 steps; at 0.5 it is 2 (a bar); at 0.1 it is 1
    // (four bars); at 32 it is capped at 16. At 0, every floor stays 0 and the run is all 16.
    for (float beats : {1.0f, 4.0f, 16.0f})
    {
        const float g = std::floor(beats * resolution);
        if (g >= 1.0f)
        {
            group = (int)std::min(g, (float)kSteps);
            break;
        }
    }
    if (group == 0)
        group = kSteps;
    for (int i = 0; i < kSteps; ++i)
        grid->steps[(size_t)i]->setColor((i / group) % 2 == 0 ? mainColor : mainColor.darker(0.3f));
}

void CurveSequencerContainer::setAmount(float amount)
{
    grid->setAmount(amount);
}

void CurveSequencerContainer::setRandomness(float r)
{
    randomness = r;
    for (auto* step : grid->steps)
        step->setRange(r);
}

void CurveSequencerContainer::setSnap(bool snap)
{
    grid->snap = snap;
}

void CurveSequencerContainer::setLines(std::vector<CurveSequencerGrid::Line> lines)
{
    grid->setLines(std::move(lines));
}

void CurveSequencerContainer::setStepsRange(float min, float max)
{
    // Equal or NaN bounds are ignored, which avoids a division by zero. For example, a held 0.25
    // with range -1..1 becomes (0.25 + 1) / 2 = 0.625. The value each step holds now is rescaled.
    if (!(max != min) || std::isnan(min) || std::isnan(max))
        return;
    for (auto* step : grid->steps)
    {
        step->value.store((step->value.load(std::memory_order_relaxed) - min) / (max - min), std::memory_order_relaxed);
        step->rangeMin.store(min, std::memory_order_relaxed);
        step->rangeMax.store(max, std::memory_order_relaxed);
    }
}

void CurveSequencerContainer::setReferecenceValues(float gridReference, float fillReference)
{
    grid->referenceValue = gridReference;
    for (auto* step : grid->steps)
        step->referenceValue = fillReference;
    grid->placeLabels();
    repaint();
}

void CurveSequencerContainer::blinkStep(int index)
{
    if (index < 0 || index >= kSteps)
        return;
    // 0 is the resolution table's "Off".
    const float stepsPerBeat = resolution > 0.0f ? resolution : 1.0f;
    // For example, 4 steps per beat gives 3. At 24 the result would be 0.5, which is raised to 1.
    grid->steps[(size_t)index]->blinkStep(std::max(12.0f / stepsPerBeat, 1.0f));
}

void CurveSequencerContainer::reset()
{
    // setValue writes each step's parameter, so a reset changes the bound values as well as the
    // display.
    for (auto* step : grid->steps)
        step->setValue(grid->referenceValue);
}

void CurveSequencerContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    auto* touched = grid->getParameterForTouchEvent(event);
    // Null also covers a footer press on a sequencer built without curve modes.
    if (touched == nullptr)
        return;
    std::vector<ControlParameter> parameters{ControlParameter(juce::String::fromUTF8(touched->name.c_str()), touched)};
    delegate->onRightClickOnControl(parameters);
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    grid->setBounds((int)L, (int)(T + titleHeight), (int)(W - (L + R)), (int)(H - titleHeight - (T + B)));
    // For example, with a grid 400 wide and length 8, each step is 50 wide and step 3 starts at L
    // + 150. floor on x and ceil on width leave no gap between neighbours.
    const float stepWidth = (float)grid->getWidth() / (float)sequencerLength;
    for (int i = 0; i < kSteps; ++i)
    {
        auto* step = grid->steps[(size_t)i];
        step->setBounds((int)L + (int)std::floor((float)i * stepWidth), grid->getY(), (int)std::ceil(stepWidth),
                        grid->getHeight());
        step->setVisible(i < sequencerLength);
    }
}
