#pragma once

#include <map>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/ParameterGroup.h"
#include "UI/UIColumn.h"

class UIContainer;
class OnOffContainer;
class LEDContainer;

// A titled, coloured block of a page that lays its controls out in weighted
// columns. It may carry an on/off state button and an activity LED in its
// title strip, and then owns a state group that greys its controls while
// the state is off. The section never owns its controls (the editor does).
class Section : public juce::Component
{
public:
    Section(std::vector<UIColumn> columns, std::string title, juce::Colour color, int stateParameter,
            int feedbackParameter, bool noTitle, bool drawBackground, bool makeStateGroup);
    ~Section() override;

    // The parameters whose controls the section shows: the state parameter
    // when its button sits in the title strip, the LED parameter, then every
    // slot's parameter followed by its alternatives, column by column.
    std::vector<int> getParams() const;
    bool containsParam(int index) const;
    // Places a control of one of getParams(): the state button and the LED
    // go to the title strip, the others to their slots.
    void addControl(int index, UIContainer* container);
    // Once every control is placed: all take the section colour and the
    // alternatives of each slot start hidden.
    void initControls();
    int getColumnCount() const { return static_cast<int>(columns.size()); }
    // The section, its title and the controls of every slot not excepted
    // (with their alternatives), the state button and the LED take `colour`.
    void setColor(juce::Colour colour, std::vector<int> excepted);

    void resized() override;
    void paint(juce::Graphics& g) override;

    juce::Colour color;
    ParameterGroup* stateGroup = nullptr; // owned; made when stateParameter >= 0
    std::string title;
    std::vector<UIColumn> columns;
    juce::Label* titleLabel = nullptr;    // owned
    juce::Rectangle<int> contentArea;     // the bounds inset by the margins
    float titleHeight = 0.0f;             // 0 without a title
    std::map<int, UIContainer*> controls; // the slot controls by parameter index; not owned
    bool noTitle, drawBackground, makeStateGroup;
    int stateParameter;                    // -1: none
    int feedbackParameter;                 // -1: none
    OnOffContainer* stateButton = nullptr; // in the title strip; not owned
    bool stateOutsideColumns = false;      // no slot holds the state parameter
    LEDContainer* led = nullptr;           // not owned

private:
    UIContainer* findControl(int index) const;
    // Works out the background's rows for the current size and colour.
    void updateBackground();
    // The gradient, `width` wide from x 1: filled straight away when the
    // rows do not fit, and once into a column to work the rows out.
    void paintGradient(juce::Graphics& g, float width) const;

    // The background gradient as runs of rows of one colour each, taken
    // from the renderer's own gradient at layout and on colour changes:
    // painted as plain fills, the same pixels cost less than a gradient
    // and allocate nothing. They stand for `backgroundColour` at the size
    // `backgroundSize`, at a scale of 1.
    struct BackgroundRun
    {
        int y = 0;
        int height = 0;
        juce::Colour colour;
    };
    std::vector<BackgroundRun> backgroundRuns;
    juce::Colour backgroundColour;
    juce::Point<int> backgroundSize{-1, -1};

    JUCE_DECLARE_NON_COPYABLE(Section)
};
