/*
 * Shows two pitches and two amounts read from a four-float feedback cell. On each editor tick
 * update() compares the cell with the last values seen: it rewrites a corner label only when its
 * pitch changed, and repaints only when an amount changed. paint() then turns the stored amounts
 * into the bounds of the four wing children, and resized() sizes the labels from the parent's
 * height. The constructor creates the wings and labels, and the destructor deletes them.
 */
#include "UI/Controls/Animated/FireflyViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Math/MusicUtils.h"
#include "Common/Parameters/ParameterBase.h"
#include "LookAndFeel/Fonts.h"
#include "Processors/NumberStrings.h"

namespace
{
// What a wing is drawn with: amounts outside 0..1 (or not numbers) would
// place wings off their quarter.
float wingAmount(float amount)
{
    // NaN becomes 0, so a wing with no valid amount is drawn at its full quarter width.
    return std::isnan(amount) ? 0.0f : juce::jlimit(0.0f, 1.0f, amount);
}

// Changed, where a NaN counts as a change.
bool differs(float a, float b)
{
    return a != b || std::isnan(a);
}
} // namespace

FireflyViewContainer::FireflyViewContainer(ZeloraDSP::ParameterUI* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    leftLabel = new juce::Label();
    rightLabel = new juce::Label();
    needsUpdate = true;
    addAndMakeVisible(leftLabel);
    addAndMakeVisible(rightLabel);
    // The order matches the cell: labels[0] shows pitch cell 2 and labels[1] shows cell 3.
    labels = {leftLabel, rightLabel};
    leftLabel->setColour(juce::Label::textColourId, Zelora::green);
    rightLabel->setColour(juce::Label::textColourId, Zelora::blue);
    leftLabel->setJustificationType(juce::Justification::left);
    rightLabel->setJustificationType(juce::Justification::right);
    for (int i = 0; i < 4; ++i)
    {
        wings[i] = new FireflyWing(i);
        addAndMakeVisible(wings[i]);
    }
    labelFont = Zelora::getFontLight();
}

FireflyViewContainer::~FireflyViewContainer()
{
    for (auto* wing : wings)
        delete wing;
    delete leftLabel;
    delete rightLabel;
}

void FireflyViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter != nullptr)
        cells.attach(tree, parameter->id);
}

juce::String FireflyViewContainer::pitchText(float f)
{
    // 12 x log2(f / 8.175799): the MIDI note of f.
    const bool hasNote = f > 0.0f && std::isfinite(f);
    // 17.31234 is 12 / ln 2 and 0.1223122 is 1 / 8.175799, so this equals the 12 x log2 form
    // above; for example, 450 Hz gives n = 69.39, m = 69 and d = +0.39, the header's A4 example.
    const float n = hasNote ? 17.31234f * std::log(0.1223122f * f) : -1500.0f;
    const float m = std::round(n);
    const float d = n - m;
    const juce::String name = hasNote ? juce::String(ZeloraDSP::MusicUtils::noteNumberToNoteName((int)m)) : "-";
    // Only a positive deviation gets a sign added here; a negative one keeps the number's own
    // minus, as when n = 69.6 rounds to 70 with d = -0.4.
    const juce::String deviation = (d > 0.0f ? "+" : "") + NumberStrings::fixed(d, 2);
    return name + "\n" + deviation + "\n" + NumberStrings::fixed(f, 1) + "Hz";
}

void FireflyViewContainer::update()
{
    // There is nothing to read until attach() has bound the parameter's cell.
    if (!cells.hasCell())
        return;
    for (int c = 0; c < 2; ++c)
    {
        const float f = cells.read(2 + c);
        if (!differs(f, lastPitches[c]))
            continue;
        lastPitches[c] = f;
        labels[(size_t)c]->setText(pitchText(f), juce::dontSendNotification);
    }
    bool changed = false;
    for (int c = 0; c < 2; ++c)
    {
        const float amount = cells.read(c);
        if (differs(amount, lastAmounts[c]))
        {
            lastAmounts[c] = amount;
            changed = true;
        }
    }
    // Pitch changes alone never repaint the wings, since the labels repaint themselves when their
    // text changes.
    if (changed)
        repaint();
}

// Each wing is a quarter of the width wide at amount 0 and shrinks towards
// the centre line as its amount reaches 1; a span that closes is no width.
void FireflyViewContainer::paint(juce::Graphics&)
{
    const float a0 = wingAmount(lastAmounts[0]);
    const float a1 = wingAmount(lastAmounts[1]);
    // The wings paint themselves from amount, so it is set before their bounds change.
    wings[0]->amount = wings[1]->amount = a0;
    wings[2]->amount = wings[3]->amount = a1;
    // For example, at width 400 (q = 100) and amount 0, wing 0 spans x 100..199 and wing 1 spans
    // 200..300; at amount 1 both spans close to zero width at the centre line x = 200. The lower
    // pair uses the same spans with the second amount, and every wing is full height.
    const float q = (float)getWidth() / 4.0f;
    const int H = getHeight();
    const auto place = [H](FireflyWing* wing, float from, float to) {
        const int x = (int)from;
        wing->setBounds(x, 0, std::max(0, (int)to - x), H);
    };
    place(wings[0], q * a0 + q, 2.0f * q - 1.0f);
    place(wings[1], 2.0f * q, (1.0f - a0) * q + 2.0f * q);
    place(wings[2], q * a1 + q, 2.0f * q - 1.0f);
    place(wings[3], 2.0f * q, (1.0f - a1) * q + 2.0f * q);
}

void FireflyViewContainer::resized()
{
    UIContainer::resized();
    const int W = getWidth();
    const int H = getHeight();
    // The parent's height sizes the labels; without a parent, the own.
    const auto* parent = getParentComponent();
    // For example, a parent 500 high gives h = 90: each label is 90 high in a bottom corner, a
    // quarter of the width wide, with text 27 high.
    const float h = 0.18f * (float)(parent != nullptr ? parent->getHeight() : H);
    leftLabel->setBounds(0, (int)((float)H - h), W / 4, (int)h);
    rightLabel->setBounds(3 * W / 4, (int)((float)H - h), W / 4, (int)h);
    labelFont.setHeight(0.3f * h);
    leftLabel->setFont(labelFont);
    rightLabel->setFont(labelFont);
}
