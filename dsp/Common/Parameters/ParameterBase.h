#pragma once
#include <string>

namespace ZeloraDSP
{
class Parameter;

// Common part of every slot of a parameter list: value-carrying parameters
// and display-only slots alike.
class ParameterBase
{
public:
    ParameterBase(int id, std::string name, int feedbackSize)
        : id(id), name(std::move(name)), feedbackSize(feedbackSize)
    {
    }
    virtual ~ParameterBase() = default;

    ParameterBase(const ParameterBase&) = delete;
    ParameterBase& operator=(const ParameterBase&) = delete;

    // The value-carrying parameter this slot is, or null: a cheap stand-in
    // for dynamic_cast on the audio thread.
    virtual Parameter* asParameter() { return nullptr; }

    int id;           // index in the parameter list, buffer list and feedback tables
    std::string name; // host parameter id and preset key
    int feedbackSize; // float cells the kernel publishes for this slot
};

// A display-only slot: the DSP side shows a value through its feedback cells,
// nothing sets it.
class ParameterUI : public ParameterBase
{
public:
    using ParameterBase::ParameterBase;
};
} // namespace ZeloraDSP
