/*
 * Builds the curve editor: a SimpleCurveView fills the area below the title, and when there is a
 * polarity parameter, a radio group is pinned to the view's bottom-right corner. attach binds the
 * curve and polarity parameters to this listener and gives the view its host parameter, default
 * value, and modulation and feedback cells. parameterChanged only marks the view or sets its
 * polarity, and update passes the editor tick on to the view and the radio. After
 * setUseNegativeCurve, isPolarityFixed makes the polarity parameter stop changing the drawing.
 */
#include "UI/Controls/Curves/SimpleCurveContainer.h"

#include <cmath>

#include "Common/Parameters/Parameter.h"

SimpleCurveContainer::SimpleCurveContainer(ZeloraDSP::Parameter* curve, std::string newTitle,
                                           ZeloraDSP::ParameterUI* feedback, ZeloraDSP::Parameter* polarity)
    : UIContainer(curve, newTitle)
{
    view = new SimpleCurveView();
    needsUpdate = true;
    addAndMakeVisible(view);
    if (polarity != nullptr)
    {
        polarityRadio = new RadioContainer(polarity, newTitle, {});
        polarityRadio->setMaxTextCharacterCount(3);
        polarityRadio->setDisplayTitle(false);
        addAndMakeVisible(polarityRadio);
    }
    feedbackParameter = feedback;
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // The bindings are detached before the view and radio are freed, because parameterChanged uses
    // both.
    curveBinding.detach();
    polarityBinding.detach();
    delete polarityRadio;
    delete view;
}

void SimpleCurveContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    view->valueTreeState = &tree;
    // Without a curve parameter the view gets only the tree, so a press can still open a
    // transaction but a drag writes nothing.
    if (parameter == nullptr)
        return;
    if (curveBinding.attach(tree, juce::String(parameter->name), *this))
    {
        auto* host = curveBinding.hostParameter;
        view->hostParameter = host;
        // The default is turned from 0..1 into a plain value, because a double click writes plain
        // values.
        view->defaultValue = host->convertFrom0to1(host->getDefaultValue());
    }
    view->modulationCell.attach(tree, parameter->id);
    if (feedbackParameter != nullptr)
    {
        view->dotsCell.attach(tree, feedbackParameter->id);
        // Re-applies the current count now that the dots cell is attached, so it is clamped to
        // that cell's size.
        view->setFeedbackValuesCount(view->feedbackValuesCount);
    }
    if (polarityRadio == nullptr)
        return;
    polarityRadio->attach(tree);
    // The initial polarity is applied only if the binding attaches and the polarity is not fixed;
    // a plain value of 0.4 rounds to unipolar and 0.6 rounds to bipolar.
    if (polarityBinding.attach(tree, juce::String(polarityRadio->parameter->name), *this)
        && !isPolarityFixed.load(std::memory_order_relaxed))
        view->setUseNegativeCurve(std::round(polarityBinding.plainValue()) != 0.0f);
}

void SimpleCurveContainer::parameterChanged(const juce::String& id, float value)
{
    // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
    if (parameter != nullptr && id == parameter->name.c_str())
        view->setValue(value);
    else if (polarityRadio != nullptr && id == polarityRadio->parameter->name.c_str()
             && !isPolarityFixed.load(std::memory_order_relaxed))
        view->setUseNegativeCurve(std::round(value) != 0.0f);
}

void SimpleCurveContainer::update()
{
    view->update();
    if (polarityRadio != nullptr)
        polarityRadio->update();
}

void SimpleCurveContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = colour;
    if (polarityRadio != nullptr)
        polarityRadio->setMainColor(colour);
}

void SimpleCurveContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
    if (polarityRadio != nullptr)
        polarityRadio->setIsGrey(grey);
}

void SimpleCurveContainer::setUseNegativeCurve(bool negative)
{
    // The flag is set first, so listener calls from here on skip the polarity branch and cannot
    // undo this choice.
    isPolarityFixed.store(true, std::memory_order_relaxed);
    view->setUseNegativeCurve(negative);
}

void SimpleCurveContainer::setFeedbackValuesCount(std::size_t count)
{
    view->setFeedbackValuesCount(count);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth(), H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    const int w = (int)(W - (L + R));
    const int h = (int)(H - titleHeight - (T + B));
    view->setBounds((int)L, (int)(titleHeight + T), w, h);
    if (polarityRadio == nullptr)
        return;
    // Each button gets a quarter of the view's height: with two buttons and h 80, the radio is 40
    // tall and 0.2 of the width wide, flush with the view's bottom-right corner.
    const float a = 0.25f * (float)h * (float)polarityRadio->buttonsCount();
    polarityRadio->setBounds((int)(L + (float)w - 0.2f * (float)w), (int)(titleHeight + T + (float)h - a),
                             (int)(0.2f * (float)w), (int)a);
}
