/*
 * Lays out a titled panel of parameter controls in weighted columns and paints its gradient
 * background. The constructor notes whether the state parameter is held by a column and, on
 * request, builds a group that greys every column control by that state. addControl takes each
 * control, giving a standalone state button and the feedback LED squares beside the title;
 * initControls colours the controls and hides the alternatives. resized places the title, those
 * squares and every slot, and rebuilds a cache of background runs, each a band of equal rows,
 * which paint fills while colour, size and scale still match.
 */
#include "UI/Section.h"

#include <algorithm>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/UIContainer.h"

Section::Section(std::vector<UIColumn> columns_, std::string title_, juce::Colour color_, int stateParameter_,
                 int feedbackParameter_, bool noTitle_, bool drawBackground_, bool makeStateGroup_)
    : color(color_),
      title(std::move(title_)),
      columns(std::move(columns_)),
      titleLabel(new juce::Label()),
      noTitle(noTitle_),
      drawBackground(drawBackground_),
      makeStateGroup(makeStateGroup_),
      stateParameter(stateParameter_),
      feedbackParameter(feedbackParameter_)
{
    // A state parameter that no column slot holds becomes a separate button in the title strip.
    if (stateParameter >= 0)
    {
        stateOutsideColumns = true;
        std::vector<int> greyed;
        for (const auto& column : columns)
        {
            for (const auto& slot : column.parameters)
            {
                if (slot.parameterIndex == stateParameter)
                    stateOutsideColumns = false;
                if (makeStateGroup)
                {
                    greyed.push_back(slot.parameterIndex);
                    // Alternatives occupy their slot's place, so they are greyed along with it.
                    greyed.insert(greyed.end(), slot.alternatives.begin(), slot.alternatives.end());
                }
            }
        }
        // An empty accepted list: the controls are greyed while the state is 0.
        stateGroup = new ParameterGroup({ParameterGroup::StateParameter(stateParameter, {})}, std::move(greyed), false);
    }
    if (!noTitle)
    {
        // Uppercased through juce::String, so "Filter" becomes "FILTER"; the stored title changes
        // as well.
        title = juce::String(title).toUpperCase().toStdString();
        titleLabel->setText(title, juce::dontSendNotification);
        titleLabel->setJustificationType(juce::Justification::centred);
        titleLabel->setColour(juce::Label::textColourId, color);
        addAndMakeVisible(titleLabel);
    }
}

Section::~Section()
{
    // The label is created in every case, so it is deleted here whether or not it was ever shown.
    delete titleLabel;
    delete stateGroup;
}

std::vector<int> Section::getParams() const
{
    // Order: the standalone state parameter, then the feedback parameter, then each slot's index
    // followed by its alternatives, column by column. A state parameter held by a column appears
    // only once, from its slot.
    std::vector<int> params;
    if (stateParameter >= 0 && stateOutsideColumns)
        params.push_back(stateParameter);
    if (feedbackParameter >= 0)
        params.push_back(feedbackParameter);
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            params.push_back(slot.parameterIndex);
            params.insert(params.end(), slot.alternatives.begin(), slot.alternatives.end());
        }
    }
    return params;
}

bool Section::containsParam(int index) const
{
    // The whole list is rebuilt on every call, so each lookup costs a pass over every slot.
    const auto params = getParams();
    return std::find(params.begin(), params.end(), index) != params.end();
}

void Section::addControl(int index, UIContainer* container)
{
    if (container == nullptr)
        return;
    // The standalone state button and the feedback LED are kept out of the controls map, so
    // findControl never returns them. In release builds, a control of the wrong type for either
    // role is returned without being added.
    if (index >= 0 && index == stateParameter && stateOutsideColumns)
    {
        auto* button = dynamic_cast<OnOffContainer*>(container);
        jassert(button != nullptr); // a state parameter gets an on/off control
        if (button == nullptr)
            return;
        addAndMakeVisible(container);
        stateButton = button;
        stateButton->setIsStateButton();
        return;
    }
    if (index >= 0 && index == feedbackParameter)
    {
        auto* light = dynamic_cast<LEDContainer*>(container);
        jassert(light != nullptr); // an LED parameter gets an LED control
        if (light == nullptr)
            return;
        addAndMakeVisible(container);
        led = light;
        led->setDisplayTitle(false);
        led->setTrigMode(true);
        return;
    }
    addAndMakeVisible(container);
    // A second control for the same index replaces the first in the map, while both remain
    // children of the section.
    controls[index] = container;
}

UIContainer* Section::findControl(int index) const
{
    const auto found = controls.find(index);
    return found != controls.end() ? found->second : nullptr;
}

void Section::initControls()
{
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            auto* control = findControl(slot.parameterIndex);
            jassert(control != nullptr); // every slot has a control in a sound design
            if (control != nullptr)
                control->setMainColor(color);
            for (int alternative : slot.alternatives)
            {
                // Alternatives start hidden; resized gives them the same bounds as their slot.
                if (auto* other = findControl(alternative))
                {
                    other->setVisible(false);
                    other->setMainColor(color);
                }
            }
        }
    }
    if (stateButton != nullptr)
        stateButton->setMainColor(color);
    if (led != nullptr)
        led->setMainColor(color);
}

// Only a slot's main index is checked against excepted: the alternatives of an excepted slot are
// skipped with it, and those of any other slot are recoloured.
void Section::setColor(juce::Colour colour, std::vector<int> excepted)
{
    color = colour;
    titleLabel->setColour(juce::Label::textColourId, colour);
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            if (std::find(excepted.begin(), excepted.end(), slot.parameterIndex) != excepted.end())
                continue;
            if (auto* control = findControl(slot.parameterIndex))
                control->setMainColor(colour);
            for (int alternative : slot.alternatives)
                if (auto* other = findControl(alternative))
                    other->setMainColor(colour);
        }
    }
    if (stateButton != nullptr)
        stateButton->setMainColor(colour);
    if (led != nullptr)
        led->setMainColor(colour);
    // The cached runs depend on the colour, so they are rebuilt before the repaint.
    updateBackground();
    repaint();
}

void Section::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int vm = static_cast<int>(CommonLookAndFeel::getVerticalMargin());
    const int hm = static_cast<int>(CommonLookAndFeel::getHorizontalMargin());
    // The content box is inset by the margins, and its size is clamped at zero.
    contentArea = {vm, hm, std::max(0, w - 2 * vm), std::max(0, h - 2 * hm)};

    if (noTitle)
    {
        titleHeight = 0.0f;
    }
    else
    {
        const auto font = CommonLookAndFeel::getTitleFont();
        titleLabel->setFont(font);
        // The title strip is 10% taller than the font: a 20 px font gives 22 px.
        titleHeight = font.getHeight() * 1.1f;
        titleLabel->setBounds(contentArea.getX(), contentArea.getY(), contentArea.getWidth(),
                              static_cast<int>(titleHeight));
    }
    // Squares as high as the title strip (nothing without a title).
    const int side = static_cast<int>(titleHeight);
    // The state button sits at the left edge and the LED at the right, each as a square of the
    // title height.
    if (stateButton != nullptr)
        stateButton->setBounds(0, contentArea.getY(), side, side);
    if (led != nullptr)
        led->setBounds(static_cast<int>(static_cast<float>(w) - titleHeight), contentArea.getY(), side, side);
    // The runs are rebuilt for the new size.
    updateBackground();

    // Height units are the tallest column's sum of slot heights and gaps; width units are the sum
    // of the column weights.
    float units = 0.0f, widthSum = 0.0f;
    for (const auto& column : columns)
    {
        float columnUnits = 0.0f;
        for (const auto& slot : column.parameters)
            columnUnits += slot.height + slot.gapAbove;
        units = std::max(units, columnUnits);
        widthSum += column.widthWeight;
    }
    if (!(units > 0.0f) || !(widthSum > 0.0f))
        return; // nothing to lay out (or weights that would divide by zero)

    // For example, a 200x300 content box, a 22 px title, 10 height units and weights 1 and 2 give
    // unitH = (300 - 22) / 10 = 27.8 and unitW = 200 / 3, about 66.7.
    const float unitH = (static_cast<float>(contentArea.getHeight()) - titleHeight) / units;
    const float unitW = static_cast<float>(contentArea.getWidth()) / widthSum;
    const float left = static_cast<float>(contentArea.getX());
    const float top = titleHeight + static_cast<float>(contentArea.getY());
    float xu = 0.0f;
    for (const auto& column : columns)
    {
        float yu = 0.0f;
        for (const auto& slot : column.parameters)
        {
            // In that example, a slot in the second column (xu = 1) with gapAbove 2, height 3 and
            // widthFactor 1 lands at left + 66, top + 55, with size 134 x 84.
            yu += slot.gapAbove;
            // The extra pixel closes the gaps that truncation would leave.
            const juce::Rectangle<int> bounds(static_cast<int>(xu * unitW + left), static_cast<int>(yu * unitH + top),
                                              static_cast<int>(column.widthWeight * slot.widthFactor * unitW + 1.0f),
                                              static_cast<int>(slot.height * unitH + 1.0f));
            if (auto* control = findControl(slot.parameterIndex))
                control->setBounds(bounds);
            for (int alternative : slot.alternatives)
                if (auto* other = findControl(alternative))
                    other->setBounds(bounds);
            yu += slot.height;
        }
        xu += column.widthWeight;
    }
}

namespace
{
// A colour whose premultiplied pixel is exactly `pixel` (a premultiplied
// pixel of a gradient), so that a plain fill blends what the gradient did.
juce::Colour colourOfPixel(juce::PixelARGB pixel)
{
    // Fully transparent and fully opaque pixels convert exactly through the ordinary
    // unpremultiplied colour.
    const int a = pixel.getAlpha();
    if (a == 0 || a == 255)
        return juce::Colour(pixel.getUnpremultiplied());
    // Premultiplying maps c to (c * a + 127) >> 8: look for the c that maps to p.
    const auto channel = [a](int p) -> int {
        // The guess inverts the rounding, and the loop then tries two values on each side. For a =
        // 128 and p = 50: guess = (12800 - 127 + 127) / 128 = 100, and (100 x 128 + 127) >> 8 = 50
        // matches.
        const int guess = std::clamp(((p << 8) - 127 + a - 1) / a, 0, 255);
        for (int c = std::max(0, guess - 2); c <= std::min(255, guess + 2); ++c)
            if (((c * a + 127) >> 8) == p)
                return c;
        return -1;
    };
    const int r = channel(pixel.getRed()), g = channel(pixel.getGreen()), b = channel(pixel.getBlue());
    // When a channel has no exact match, the ordinary unpremultiplied colour is used instead.
    if (r < 0 || g < 0 || b < 0)
        return juce::Colour(pixel.getUnpremultiplied());
    return juce::Colour(static_cast<juce::uint8>(r), static_cast<juce::uint8>(g), static_cast<juce::uint8>(b),
                        static_cast<juce::uint8>(a));
}
} // namespace

void Section::paintGradient(juce::Graphics& g, float width) const
{
    // The gradient runs from y 1 to height - 2, inset 1 px all round, fading from 21% to 1% of the
    // section colour's alpha.
    const float h = std::max(0.0f, static_cast<float>(getHeight()) - 2.0f);
    g.setGradientFill(juce::ColourGradient(color.withAlpha(0.21f), 0.0f, 1.0f, color.withAlpha(0.01f), 0.0f,
                                           static_cast<float>(getHeight()) - 2.0f, false));
    g.fillRect(1.0f, 1.0f, width, h);
}

void Section::updateBackground()
{
    backgroundRuns.clear();
    backgroundColour = color;
    backgroundSize = {getWidth(), getHeight()};
    // Without a background, or at 2 px or less in either direction, there is no interior and the
    // run list stays empty.
    if (!drawBackground || getWidth() <= 2 || getHeight() <= 2)
        return;
    // The renderer's gradient depends only on the row: one column of it,
    // drawn as paint would draw it, gives every row's pixel.
    juce::Image column(juce::Image::ARGB, 3, getHeight(), true, juce::SoftwareImageType());
    {
        // The 1 px wide fill lands at x 1 of the 3-pixel image, the column read below.
        juce::Graphics g(column);
        paintGradient(g, 1.0f);
    }
    const juce::Image::BitmapData pixels(column, juce::Image::BitmapData::readOnly);
    // Rows 0 and height - 1 are the border and get no run.
    for (int y = 1; y < getHeight() - 1; ++y)
    {
        // A pixel equal to the last run's extends that run; any other pixel starts a new run whose
        // colour premultiplies back to exactly this pixel, so a solid fill reproduces the
        // gradient.
        const auto pixel = *reinterpret_cast<const juce::PixelARGB*>(pixels.getPixelPointer(1, y));
        if (!backgroundRuns.empty()
            && backgroundRuns.back().colour.getPixelARGB().getNativeARGB() == pixel.getNativeARGB())
            ++backgroundRuns.back().height;
        else
            backgroundRuns.push_back({y, 1, colourOfPixel(pixel)});
    }
}

void Section::paint(juce::Graphics& g)
{
    if (!drawBackground)
        return;
    // The runs hold for a scale of 1 (translations only); under any other
    // transform, or when the colour field was written without setColor,
    // the gradient is filled as it is.
    const bool runsFit = backgroundColour == color && backgroundSize == juce::Point<int>(getWidth(), getHeight())
                         && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
    if (!runsFit)
    {
        paintGradient(g, std::max(0.0f, static_cast<float>(getWidth()) - 2.0f));
        return;
    }
    // Only runs that meet the clip are filled, each across the same 1 px inset width the gradient
    // covers.
    const auto clip = g.getClipBounds();
    const int w = getWidth() - 2;
    for (const auto& run : backgroundRuns)
    {
        if (run.y + run.height <= clip.getY() || run.y >= clip.getBottom())
            continue;
        g.setColour(run.colour);
        g.fillRect(1, run.y, w, run.height);
    }
}
