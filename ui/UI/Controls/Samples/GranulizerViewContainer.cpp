/*
 * Hosts the granulizer display: a floor grid and a grain layer stacked at identical bounds, so
 * both projections line up. Grains passed to setGrains go straight to the grain layer, which
 * animates itself. The layer added second is drawn over the grid.
 */
#include "UI/Controls/Samples/GranulizerViewContainer.h"

#include "Common/Parameters/ParameterBase.h"

GranulizerViewContainer::GranulizerViewContainer(ZeloraDSP::ParameterUI* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    // The grid is added before the grains so the grains paint on top of it.
    background = new GranulizerViewBackground();
    grainsView = new GrainsComponent();
    addAndMakeVisible(background);
    addAndMakeVisible(grainsView);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    delete grainsView;
    delete background;
}

void GranulizerViewContainer::setGrains(int count, float** grains)
{
    // Forwarded unchanged; the grain layer copies the data, so the caller's arrays need not
    // outlive the call.
    grainsView->setGrains(count, grains);
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The content area inside the margins and below the title: with W = 300, H = 200, margins of 5
    // and a 20-high title, it is (5, 25, 290, 170).
    const juce::Rectangle<int> area((int)L, (int)(T + titleHeight), (int)(W - (L + R)),
                                    (int)(H - titleHeight - (T + B)));
    background->setBounds(area);
    grainsView->setBounds(area);
}
