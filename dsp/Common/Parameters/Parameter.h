#pragma once
#include "Common/Parameters/ParameterBase.h"
#include "Common/Parameters/ParameterUnit.h"
#include "Common/Parameters/ParameterValue.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ZeloraDSP
{
class ModulationDestinationGroup;
class ParameterTemplate;

// Converts `count` values in place between the normalised 0..1 scale and UI
// values within min..max.
using MappingFunction = void (*)(float min, float max, float* buffer, unsigned long count);
// Text of an integer UI value.
using LabelFunction = std::string (*)(int);

// A value-carrying parameter: what its value means, how it becomes text, and
// the holder through which the DSP side reads it.
class Parameter : public ParameterBase
{
public:
    Parameter(int id, std::string name, float min, float max, float defaultValue, ParameterUnit unit,
              std::vector<ParameterFlags> flags, float factor);
    Parameter(int id, std::string name, const ParameterTemplate& t, float defaultValue, unsigned long feedbackSize);
    ~Parameter() override;

    // Text of a UI value.
    virtual std::string stringFromValue(float v);
    // The number formatter of stringFromValue: `decimals` decimals, or 2
    // without the leading zero when the range lies strictly inside -1..1.
    std::string stringWithDecimals(float v, int decimals);
    // The integer UI value in min..max whose text is `text`; 0 when none is.
    float stringToIntValue(const char* text);
    // Index of the value-table entry nearest to v (earlier entry on a tie);
    // `hint` is tried first. 0 for an empty table.
    float valueToIndex(float v, float hint);
    // The same in place for every sample, each result hinting the next one.
    void valueToIndex(float* buffer, unsigned long count);
    // In place: index (clipped, rounded to even) -> value-table entry.
    void indexToValue(float* buffer, unsigned long count);
    // DSP value -> UI value.
    float convertValueForUI(float dspValue);

    // Value operations, forwarded to the holder.
    void setValue(float v, unsigned long frames) { value->setValue(v, frames); }
    float getDSPValue() { return value->getDSPValue(); }
    float getUIValue();
    void prepare(unsigned long frames) { value->prepare(frames); }
    void prepare(unsigned long frames, std::thread::id renderingThread) { value->prepare(frames, renderingThread); }
    Parameter* asParameter() override { return this; }
    float* checkoutValue(unsigned long frames, bool* changed) { return value->checkoutValue(frames, changed); }
    bool checkedOutConstant(unsigned long frames) const { return value->checkedOutConstant(frames); }
    void init() { value->init(); }
    void reset() { value->reset(); }
    bool hasRamp() const { return value->ramper != nullptr; }

    float min;
    float max;
    float defaultValue;
    ParameterUnit unit;
    int flags;
    float factor = 1.0f;
    std::vector<float> values;
    std::vector<std::string> names;
    float indexValue = 0.0f;
    ModulationDestinationGroup* destinationGroup = nullptr; // not owned
    MappingFunction fromNormalised = nullptr;
    MappingFunction toNormalised = nullptr;
    std::function<float(float start, float end, float value)> snap;
    LabelFunction labelFunction = nullptr;
    ParameterValue* value = nullptr; // owned
    float lastIndex = 0.0f;

protected:
    // For derived records that fill the fields themselves, then call makeValue.
    Parameter(int id, std::string name, int feedbackSize);
    void makeValue(bool roundToInt);
};
} // namespace ZeloraDSP
