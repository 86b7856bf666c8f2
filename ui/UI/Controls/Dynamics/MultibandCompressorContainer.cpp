/*
 * Lays out three band columns, LOW, MID and HIGH, each built from its own consecutive slice of the
 * parameter list, and forwards colour, grey, style, title, solo, mute and update calls to them.
 * The constructor creates the bands and owns them until the destructor deletes them. attach() has
 * to run after construction: it gives each band its two floats of the level cell, binds it to the
 * tree and passes on the delegate. Per-band setters go through band(), so an index outside 0..2
 * changes nothing. Solo, mute and compressor-state setters only store flags on a band;
 * computeBandDatas() asks every band to recompute.
 */
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"

#include <stdexcept>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/FeedbackBinding.h"

namespace
{
// The band count drives the titles array, the slicing loop and the third-width layout.
constexpr int kBandCount = 3;
// The level cell holds two floats per band, so a usable cell needs at least six floats.
constexpr int kCellCount = 2 * kBandCount;
} // namespace

void MultibandCompressorContainer::checkParameterCount(size_t count)
{
    // The constructor calls this before slicing, so the slice arithmetic below never runs past the
    // end of the vector.
    if (count != 6 && count != 12)
        throw std::out_of_range("a multiband display takes 6 or 12 parameters");
}

MultibandCompressorContainer::MultibandCompressorContainer(ZeloraDSP::ParameterUI* levels,
                                                           std::vector<ZeloraDSP::Parameter*> parameters,
                                                           std::string newTitle)
    : UIContainer(levels, std::move(newTitle))
{
    checkParameterCount(parameters.size());
    needsUpdate = true;
    // Parameters per band: a list of 12 gives 4 each and a list of 6 gives 2 each. For 12, MID (i
    // = 1) takes parameters 4..7.
    const size_t n = parameters.size() == 12 ? 4 : 2;
    // The stored style follows the slice size: 1 for four-parameter bands, 0 for two-parameter
    // bands.
    uiStyle = n == 4 ? 1 : 0;
    const char* titles[kBandCount] = {"LOW", "MID", "HIGH"};
    for (size_t i = 0; i < kBandCount; ++i)
    {
        // With n = 2, HIGH (i = 2) starts at parameter 4 and takes parameters 4 and 5.
        const auto first = parameters.begin() + (std::ptrdiff_t)(i * n);
        // Each band is allocated here and owned through `bands`, which the destructor walks to
        // delete it.
        auto* b = new MultibandCompressorBandContainer(
            std::vector<ZeloraDSP::Parameter*>(first, first + (std::ptrdiff_t)n), titles[i]);
        addAndMakeVisible(b);
        bands.push_back(b);
    }
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    // Deletes every band created in the constructor.
    for (auto* b : bands)
        delete b;
}

MultibandCompressorBandContainer* MultibandCompressorContainer::band(int index) const
{
    // Returns nullptr for a negative index or one past the last band, and each caller skips on
    // null.
    return index >= 0 && index < (int)bands.size() ? bands[(size_t)index] : nullptr;
}

void MultibandCompressorContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // The binding is local, but the cell pointer copied into the bands points at the kernel's
    // storage, not at this object.
    FeedbackBinding levels;
    // Without the container's own parameter nothing is looked up, and the bands get no level cell.
    if (parameter != nullptr)
        levels.attach(tree, parameter->id);
    // A shorter cell would be read past its end: taken as none.
    const float* cell = levels.hasCell() && levels.size >= kCellCount ? levels.cell : nullptr;
    for (size_t i = 0; i < bands.size(); ++i)
    {
        if (cell != nullptr)
            bands[i]->levelCells = cell + 2 * i;
        bands[i]->attach(tree);
        // The delegate is handed over after the band attaches.
        bands[i]->delegate = delegate;
    }
}

void MultibandCompressorContainer::update()
{
    for (auto* b : bands)
        b->update();
}

void MultibandCompressorContainer::setMainColor(juce::Colour colour)
{
    for (auto* b : bands)
        b->setMainColor(colour);
}

void MultibandCompressorContainer::setIsGrey(bool grey)
{
    // The base class is greyed first, then every band with the same flag.
    UIContainer::setIsGrey(grey);
    for (auto* b : bands)
        b->setIsGrey(grey);
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();
    // Width is kept as a float so each band's x is rounded on its own. For a width of 100, the
    // bands start at 0, 33 and 66, each 33 wide, and each takes the full height.
    const float W = (float)getWidth();
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds((int)((float)i * W / 3.0f), 0, (int)(W / 3.0f), getHeight());
}

void MultibandCompressorContainer::mouseDown(const juce::MouseEvent& event)
{
    // A right press that landed on a band, or inside one, whose band reports handling it returns
    // here. The base class then never hands the container's parameters as well. Left presses and
    // unclaimed right presses reach the base class.
    if (event.mods.isRightButtonDown())
        for (auto* b : bands)
            if ((b == event.originalComponent || b->isParentOf(event.originalComponent)) && b->handlesRightClick())
                return;
    UIContainer::mouseDown(event);
}

void MultibandCompressorContainer::setDisplayTitleInBands(bool display)
{
    for (auto* b : bands)
        b->setDisplayTitle(display);
}

void MultibandCompressorContainer::setBandColour(int index, juce::Colour colour)
{
    if (auto* b = band(index))
        b->setMainColor(colour);
}

void MultibandCompressorContainer::setBandGrey(int index, bool grey)
{
    if (auto* b = band(index))
        b->setIsGrey(grey);
}

void MultibandCompressorContainer::setUIStyleInBands(MultibandCompressorBandContainer::UIStyle style)
{
    uiStyle = style;
    for (auto* b : bands)
        b->setUIStyle(style);
}

void MultibandCompressorContainer::setBandSolo(int index, bool on)
{
    auto* soloed = band(index);
    // An unknown index returns before any band is touched.
    if (soloed == nullptr)
        return;
    if (on)
    {
        // All bands are muted and unsoloed first; only the chosen band is then restored. The
        // result is exactly one soloed band with every other band muted by solo.
        for (auto* b : bands)
        {
            b->muteBySolo = true;
            b->solo = false;
        }
        soloed->muteBySolo = false;
        soloed->solo = true;
    }
    else
    {
        // Turning solo off clears this band's solo flag, but lifts the solo mute from every band.
        soloed->solo = false;
        for (auto* b : bands)
            b->muteBySolo = false;
    }
}

void MultibandCompressorContainer::setupAllBandSolo(bool low, bool mid, bool high)
{
    // Priority goes low, then mid, then high. (false, true, true) solos MID only. With all three
    // false, setBandSolo(2, false) runs, which clears HIGH's solo and every band's solo mute.
    if (low)
        setBandSolo(0, true);
    else if (mid)
        setBandSolo(1, true);
    else
        setBandSolo(2, high);
}

void MultibandCompressorContainer::setBandMute(int index, bool mute)
{
    if (auto* b = band(index))
        b->mute = mute;
}

void MultibandCompressorContainer::setBandCompressorState(int index, bool on)
{
    if (auto* b = band(index))
        b->compressorState = on;
}

void MultibandCompressorContainer::computeBandDatas()
{
    for (auto* b : bands)
        b->computeBandData();
}

void MultibandCompressorContainer::setSpecificThresholdVisibility(int index, int which, bool visible)
{
    auto* b = band(index);
    // `which` selects one of the two threshold flags; any other value, or an unknown band, changes
    // nothing.
    if (b == nullptr || which < 0 || which > 1)
        return;
    b->thresholdVisibility[which] = visible;
    // Every band recomputes, not only the changed one.
    computeBandDatas();
}

std::vector<bool> MultibandCompressorContainer::getMuteValue() const
{
    std::vector<bool> muted;
    // Holds one entry per band, in the order low, mid, high.
    for (auto* b : bands)
        muted.push_back(b->getMutedValue());
    return muted;
}
