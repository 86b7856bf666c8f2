/*
 * Draws and edits the sequencer's value area. It draws horizontal reference lines with labels,
 * step separators and the footer border, and turns left-button presses into step edits. The lines
 * are spread about referenceValue by 1/amount, and the labels follow them through placeLabels. A
 * press opens an undo transaction and records the step and whether it landed in the footer. Drags
 * then set values, snapping to lines when asked, or copy the pressed step's curve mode. A release
 * over the same footer step cycles that step's mode.
 */
#include "UI/Controls/Curves/CurveSequencerGrid.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Fonts.h"
#include "Processors/UndoTransaction.h"

CurveSequencerGrid::CurveSequencerGrid() : labelFont(Zelora::getFontLight())
{
    // These default lines all share one alpha, which matches allLinesSameAlpha's initial value.
    lines = {{1.0f, "1", false, 0.4f},   {0.75f, "3/4", false, 0.4f},       {2.0f / 3.0f, "2/3", false, 0.4f},
             {0.5f, "1/2", false, 0.4f}, {1.0f / 3.0f, "1/3", false, 0.4f}, {0.25f, "1/4", false, 0.4f},
             {0.0f, "0", false, 0.4f}};
    for (size_t i = 0; i < lines.size(); ++i)
    {
        addLabel();
        labels[i]->setText(lines[i].label, juce::dontSendNotification);
    }
}

CurveSequencerGrid::~CurveSequencerGrid()
{
    for (auto* label : labels)
        delete label;
}

void CurveSequencerGrid::addLabel()
{
    auto* label = new juce::Label();
    label->setFont(labelFont);
    label->setJustificationType(juce::Justification::centredRight);
    label->setInterceptsMouseClicks(false, false);
    // Labels start hidden; placeLabels shows those with a line in view.
    addChildComponent(label);
    labels.push_back(label);
}

void CurveSequencerGrid::setLength(int newLength)
{
    length = newLength;
    repaint();
}

void CurveSequencerGrid::setAmount(float newAmount)
{
    amount = newAmount;
    placeLabels();
    repaint();
}

void CurveSequencerGrid::setLines(std::vector<Line> newLines)
{
    lines = std::move(newLines);
    // Labels are never removed. Old texts are cleared so that extra labels left from a longer list
    // show nothing, and placeLabels hides them.
    for (auto* label : labels)
        label->setText({}, juce::dontSendNotification);
    while (labels.size() < lines.size())
        addLabel();
    // An empty list counts as same-alpha, because all_of on an empty range never calls the lambda.
    allLinesSameAlpha = std::all_of(lines.begin(), lines.end(),
                                    [this](const Line& line) { return line.alpha == lines.front().alpha; });
    for (size_t i = 0; i < lines.size(); ++i)
        labels[i]->setText(lines[i].label, juce::dontSendNotification);
    placeLabels();
    repaint();
}

float CurveSequencerGrid::scaledLineValue(const Line& line) const
{
    // For example, with reference 0.5 and amount 0.5, a 0.75 line lands at 0.5 + 0.25 / 0.5 = 1.0.
    // An amount below 0.01 is raised to 0.01, so an amount of 0 never divides by zero.
    const float A = std::max(amount, 0.01f);
    return referenceValue + (line.value - referenceValue) / A;
}

void CurveSequencerGrid::placeLabels()
{
    const float W = (float)getWidth();
    const float vh = valueAreaHeight();
    const float fh = labelFont.getHeight();
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto* label = labels[i];
        if (i >= lines.size())
        {
            label->setVisible(false);
            continue;
        }
        const float y = (1.0f - scaledLineValue(lines[i])) * vh;
        // Only lines that fall below the value area are hidden; a line scaled above 1 keeps its
        // label at a negative y.
        if (y > vh)
        {
            label->setVisible(false);
            continue;
        }
        // A label sits 1.5 font heights above its line, in a box two font heights tall, unless the
        // line asks for it below.
        const float top = lines[i].labelBelow ? y : y - 1.5f * fh;
        label->setBounds(0, (int)top, (int)W, (int)(2.0f * fh));
        label->setVisible(true);
    }
}

void CurveSequencerGrid::resized()
{
    labelFont = Zelora::getFontLight();
    // Label text scales with the grid: 6% of its height.
    labelFont.setHeight(0.06f * (float)getHeight());
    for (auto* label : labels)
        label->setFont(labelFont);
    placeLabels();
}

int CurveSequencerGrid::getTouchIndex(juce::Point<int> position) const
{
    const int W = getWidth();
    if (W <= 0 || length <= 0)
        return 0;
    // Limited before the conversion: a point far outside stays a valid int.
    const float k = std::floor((float)length * (float)position.x / (float)W);
    // For example, with length 8, W = 400 and x = 130, floor(2.6) gives step 2.
    return (int)std::clamp(k, 0.0f, (float)(length - 1));
}

bool CurveSequencerGrid::isTouchingFooter(juce::Point<int> position) const
{
    const float vh = valueAreaHeight();
    // This is true only below the value area's bottom edge, in the footer strip.
    return (vh - (float)position.y) / vh < 0.0f;
}

ZeloraDSP::Parameter* CurveSequencerGrid::getParameterForTouchEvent(const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo(this).getPosition();
    const auto k = (size_t)getTouchIndex(position);
    if (k >= steps.size())
        return nullptr;
    const auto* step = steps[k];
    // A footer touch returns the step's curve parameter, which is null without curve modes.
    return isTouchingFooter(position) ? step->curveParameter : step->valueParameter;
}

void CurveSequencerGrid::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    touchDownPosition = event.getPosition();
    pressInFooter = isTouchingFooter(touchDownPosition);
    touchIndex = getTouchIndex(touchDownPosition);
    // Calling drag here makes a plain click set the value under the pointer at once.
    mouseDrag(event);
}

void CurveSequencerGrid::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || touchIndex < 0)
        return;
    const auto position = event.getPosition();
    const auto k = (size_t)getTouchIndex(position);
    if (k >= steps.size() || (size_t)touchIndex >= steps.size())
        return;
    if (pressInFooter)
    {
        // The pressed step's mode is copied to each other step the drag crosses. The pressed step
        // itself changes only on release.
        const int pressedMode = steps[(size_t)touchIndex]->curveMode.load(std::memory_order_relaxed);
        if ((int)k != touchIndex)
            steps[k]->setCurve((CurveSequencerStepFooter::CurveMode)pressedMode);
        return;
    }
    const float vh = valueAreaHeight();
    // For example, with vh = 200, y = 50 gives 0.75. Points above the area clamp to 1 and footer
    // points clamp to 0.
    float v = std::clamp((vh - (float)position.y) / vh, 0.0f, 1.0f);
    if (snap)
    {
        // With lines at 0.5 and 0.75, v = 0.6 snaps to 0.5 (0.1 away against 0.15). If no line
        // lies within 1, the value becomes 1.
        float best = 1.0f;
        float distance = 1.0f;
        for (const auto& line : lines)
        {
            const float pos = scaledLineValue(line);
            if (std::abs(v - pos) < distance)
            {
                best = pos;
                distance = std::abs(v - pos);
            }
        }
        v = best;
    }
    steps[k]->setValue(v);
}

void CurveSequencerGrid::mouseUp(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    if (pressInFooter && touchIndex >= 0 && (size_t)touchIndex < steps.size()
        && getTouchIndex(event.getPosition()) == touchIndex)
    {
        auto* step = steps[(size_t)touchIndex];
        // Modes cycle 0→1→2→3→4→0, and only when the release lands on the pressed step.
        const int next = (step->curveMode.load(std::memory_order_relaxed) + 1) % 5;
        step->setCurve((CurveSequencerStepFooter::CurveMode)next);
    }
    pressInFooter = false;
}

void CurveSequencerGrid::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float vh = valueAreaHeight();
    const auto white = juce::Colours::white;

    linePath.clear();
    for (const auto& line : lines)
    {
        const float y = (1.0f - scaledLineValue(line)) * vh;
        if (y > vh)
            continue;
        // Lines of one shared alpha are gathered into a single path and stroked once below. Mixed
        // alphas are filled one by one.
        if (allLinesSameAlpha)
        {
            linePath.startNewSubPath(0.0f, y);
            linePath.lineTo(W, y);
            continue;
        }
        g.setColour(white.withAlpha(isGrey ? 0.1f : 0.8f * line.alpha));
        g.fillRect(0.0f, y - 0.25f, W, 0.5f); // a line of width 0.5, without a path
    }
    if (allLinesSameAlpha && !lines.empty())
    {
        g.setColour(white.withAlpha(isGrey ? 0.1f : 0.8f * lines.front().alpha));
        g.strokePath(linePath, juce::PathStrokeType(0.5f));
    }

    const float rectLine = CommonLookAndFeel::getRectLineWidth();
    g.setColour(isGrey ? white.withAlpha(Zelora::kGreyAlpha) : white);
    for (int i = 0; i < length; ++i)
    {
        // Step separators sit at i·W/length, from the left edge; the right edge comes from
        // drawRect.
        const float x = (float)i * W / (float)length;
        g.fillRect(x - rectLine / 2.0f, 0.0f, rectLine, H);
    }
    // This line separates the value area from the footer.
    g.fillRect(0.0f, vh - rectLine / 2.0f, W, rectLine);
    g.drawRect(0.0f, 0.0f, W, H, rectLine);
}
