#include "Common/Modulation/ModulationHelper.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/ParameterBufferList.h"

#include <algorithm>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
// Note number <-> Hz, 8.175799 Hz being note 0 and 12 notes per octave.
constexpr float kNoteToHzScale = 8.17579937f;
constexpr float kNoteToHzExponent = 0.0577622652f;
constexpr float kHzToNoteScale = 17.3123398f;
constexpr float kHzToNoteFactor = 0.122312203f;

void noteToHz(float* v, unsigned long frames)
{
    SP::mul_s(v, kNoteToHzExponent, v, frames);
    SP::exp(v, v, frames);
    SP::mul_s(v, kNoteToHzScale, v, frames);
}

void hzToNote(float* v, unsigned long frames)
{
    SP::mul_s(v, kHzToNoteFactor, v, frames);
    SP::log(v, v, frames);
    SP::mul_s(v, kHzToNoteScale, v, frames);
}

// Whether the peak magnitude is 0 (NaN counts as silence, as in SP::peak).
// A sounding buffer usually shows it in its first frames, so the scan stops
// at the first chunk with a magnitude above 0.
bool isSilent(const float* buffer, unsigned long frames)
{
    constexpr unsigned long kChunk = 32;
    for (unsigned long start = 0; start < frames; start += kChunk)
    {
        float peak = 0.0f;
        SP::peak(buffer + start, &peak, std::min(kChunk, frames - start));
        if (peak > 0.0f)
            return false;
    }
    return true;
}
} // namespace

void ModulationHelper::processDestinations(ModulationNode node, unsigned long frames, float* source, float* scratch,
                                           ModulationDestinationGroup* group, bool centre, float ratio)
{
    if (group == nullptr || source == nullptr || scratch == nullptr || node.amountBuffer == nullptr || frames == 0)
        return;
    if (node.destinationIndex < 0 || static_cast<size_t>(node.destinationIndex) >= group->size())
        return;
    ModulationDestination& d = (*group)[static_cast<size_t>(node.destinationIndex)];

    const bool centred = centre && d.centred;
    if (isSilent(node.amountBuffer, frames))
        return;
    if (!centred && isSilent(source, frames))
        return;

    // Asked for only when there is something to add: the list copies the
    // parameter's buffer on this request.
    float* v = d.buffer;
    if (v == nullptr && d.bufferList != nullptr && d.parameter != nullptr)
        v = d.bufferList->getBuffer(d.voice, static_cast<unsigned long>(d.parameter->id));
    if (v == nullptr)
        return;

    float r = ratio * d.ratio;
    const float lo = d.minimum;
    const float hi = d.maximum;
    Parameter* parameter = d.parameter;
    const bool indexedTable = d.indexed && parameter != nullptr && !parameter->values.empty();

    if (d.hzDomain)
        noteToHz(v, frames);
    else if (d.pitchDomain)
        hzToNote(v, frames);
    if (d.toNormalised != nullptr)
    {
        d.toNormalised(lo, hi, v, frames);
        r = 0.01f;
    }
    if (indexedTable)
        parameter->valueToIndex(v, frames);

    if (centred)
        SP::mul_s_add_s(source, 2.0f * r, -r, scratch, frames); // (s - 0.5) x 2r
    else
        SP::mul_s(source, r, scratch, frames);
    SP::mul(scratch, node.amountBuffer, scratch, frames);
    SP::add(v, scratch, v, frames);

    if (d.fromNormalised != nullptr)
        d.fromNormalised(lo, hi, v, frames);

    if (d.hzDomain)
    {
        // The range is in Hz while the buffer holds note numbers: limit while
        // the values are still in Hz.
        SP::clip(v, lo, hi, v, frames);
        hzToNote(v, frames);
        return;
    }
    if (d.pitchDomain)
        noteToHz(v, frames);

    if (d.indexed)
    {
        SP::roundToInt(v, v, frames);
        if (indexedTable)
            parameter->indexToValue(v, frames);
    }
    SP::clip(v, lo, hi, v, frames);
}
} // namespace ZeloraDSP
