#pragma once
// A test kernel for the dynamics and shaper displays, on the controls'
// rig: the compressor's five-float cell and its two dragged parameters,
// the double compressor's peak cell and thresholds, the multiband display's
// level cell with three bands of thresholds and ratios, the waveshaper's
// parameters, and the position and horizontal parameters (with their
// modulation cells) of the wavetable and table waveshaper displays.

#include <string>
#include <vector>

#include "support/ControlRig.h"
#include "support/PixelProbe.h"

namespace DynamicsRig
{
enum Index : int
{
    kCompressorFeedback = 0,   // display only, 5 floats
    kCompressorThreshold,      // -60..0 dB, default -20
    kCompressorRatio,          // 1..20, default 4
    kDoublePeak,               // display only, 1 float (dB)
    kUpperThreshold,           // -60..0 dB, default -10
    kLowerThreshold,           // -60..0 dB, default -40
    kBandLevels,               // display only, 6 floats
    kBandShortLevels,          // display only, 4 floats: shorter than the display reads
    kBand0,                    // per band: lower threshold, upper threshold, lower ratio, upper ratio
    kShaperType = kBand0 + 12, // integer 0..11
    kShaperOffset,             // -100..100, default 0
    kShaperDrive,              // -1..1, default 0
    kTablePosition,            // 0..100, default 0, modulatable
    kTableHorizontal,          // -100..100, default 0, modulatable
    kTableSymmetry,            // on/off, default on
    kCount
};

// Band b's parameter k (0 lower threshold, 1 upper threshold, 2 lower ratio, 3 upper ratio).
inline int bandParameter(int band, int k)
{
    return kBand0 + 4 * band + k;
}

inline std::string bandId(int band, int k)
{
    static const char* bands[] = {"Low", "Mid", "High"};
    static const char* parts[] = {"LowerThreshold", "UpperThreshold", "LowerRatio", "UpperRatio"};
    return std::string(bands[band]) + parts[k];
}

// True when a pixel within one of (x, y) matches: anti-aliased lines cover
// whole pixels only near their middle.
inline ::testing::AssertionResult nearPoint(const juce::Image& image, float x, float y, juce::Colour colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (TestSupport::pixelNear(image, juce::roundToInt(x) + dx, juce::roundToInt(y) + dy, colour, 12))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no pixel near (" << x << ", " << y << ") is "
                                         << TestSupport::describe(colour) << "; the middle one is "
                                         << TestSupport::describe(image.getPixelAt(juce::roundToInt(x),
                                                                                   juce::roundToInt(y)));
}

// Pixels of `area` within `tolerance` of `colour` on every channel, alpha
// included (a quick count for whole images).
inline int countNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    area = area.getIntersection(image.getBounds());
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour(x, y);
            if (near(c.getAlpha(), colour.getAlpha()) && near(c.getRed(), colour.getRed())
                && near(c.getGreen(), colour.getGreen()) && near(c.getBlue(), colour.getBlue()))
                ++count;
        }
    return count;
}

class DynamicsParameterList : public ControlRig::TestParameterList
{
public:
    DynamicsParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        addUI(kCompressorFeedback, "CompressorFeedback", 5);
        add(kCompressorThreshold, "CompressorThreshold", -60, 0, -20, kUnitDecibels, {}, 1);
        add(kCompressorRatio, "CompressorRatio", 1, 20, 4, kUnitNumber, {}, 1);
        addUI(kDoublePeak, "DoublePeak", 1);
        add(kUpperThreshold, "UpperThreshold", -60, 0, -10, kUnitDecibels, {}, 1);
        add(kLowerThreshold, "LowerThreshold", -60, 0, -40, kUnitDecibels, {}, 1);
        addUI(kBandLevels, "BandLevels", 6);
        addUI(kBandShortLevels, "BandShortLevels", 4);
        for (int band = 0; band < 3; ++band)
        {
            add((unsigned long)bandParameter(band, 0), bandId(band, 0), -60, 0, -40, kUnitDecibels, {}, 1);
            add((unsigned long)bandParameter(band, 1), bandId(band, 1), -60, 0, -20, kUnitDecibels, {}, 1);
            add((unsigned long)bandParameter(band, 2), bandId(band, 2), 0, 20, 2, kUnitNumber, {}, 1);
            add((unsigned long)bandParameter(band, 3), bandId(band, 3), 0, 20, 4, kUnitNumber, {}, 1);
        }
        add(kShaperType, "ShaperType", 0, 11, 0, kUnitInteger, {kFlagStep}, 1);
        add(kShaperOffset, "ShaperOffset", -100, 100, 0, kUnitNumber, {}, 1);
        add(kShaperDrive, "ShaperDrive", -1, 1, 0, kUnitNumber, {}, 1);
        add(kTablePosition, "TablePosition", 0, 100, 0, kUnitNumber, {}, 1);
        parameters[kTablePosition]->feedbackSize = 1;
        add(kTableHorizontal, "TableHorizontal", -100, 100, 0, kUnitNumber, {}, 1);
        parameters[kTableHorizontal]->feedbackSize = 1;
        add(kTableSymmetry, "TableSymmetry", 0, 1, 1, kUnitOnOff, {kFlagStep}, 1);
    }
};

class Rig : public ControlRig::Rig
{
public:
    Rig() : ControlRig::Rig(ControlRig::processorOver<DynamicsParameterList>()) {}

    // The multiband list: per band its two thresholds, and with ratios its two ratios.
    std::vector<ZeloraDSP::Parameter*> bandList(bool withRatios)
    {
        std::vector<ZeloraDSP::Parameter*> list;
        for (int band = 0; band < 3; ++band)
            for (int k = 0; k < (withRatios ? 4 : 2); ++k)
                list.push_back(dspParameter(bandParameter(band, k)));
        return list;
    }

    // A normalised value of a host parameter.
    float normalised(int index) { return host(index).getValue(); }
};
} // namespace DynamicsRig
