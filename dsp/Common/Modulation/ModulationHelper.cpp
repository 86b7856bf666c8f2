#include "Common/Modulation/ModulationHelper.h"

#include "Common/Math/FloatVector.h"
#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/ParameterBufferList.h"

#include <algorithm>
#include <cmath>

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
// at the first group of sixteen with a magnitude above 0.
bool isSilent(const float* buffer, unsigned long frames, bool constant)
{
    if (constant)
        return !(std::fabs(buffer[0]) > 0.0f);
    namespace FV = FloatVector;
    const float4 zero = FV::splat(0.0f);
    unsigned long i = 0;
    for (; i + 16 <= frames; i += 16)
    {
        const int4 sounding = (FV::abs(FV::load(buffer + i)) > zero) | (FV::abs(FV::load(buffer + i + 4)) > zero)
                              | (FV::abs(FV::load(buffer + i + 8)) > zero)
                              | (FV::abs(FV::load(buffer + i + 12)) > zero);
        if (FV::anyLane(sounding))
            return false;
    }
    for (; i < frames; ++i)
        if (std::fabs(buffer[i]) > 0.0f)
            return false;
    return true;
}
} // namespace

bool ModulationHelper::reachesDestination(const ModulationNode& node, unsigned long frames,
                                          ModulationDestinationGroup* group)
{
    if (group == nullptr || node.amountBuffer == nullptr || frames == 0)
        return false;
    if (node.destinationIndex < 0 || static_cast<size_t>(node.destinationIndex) >= group->size())
        return false;
    const ModulationDestination& d = (*group)[static_cast<size_t>(node.destinationIndex)];
    if (d.buffer == nullptr && (d.bufferList == nullptr || d.parameter == nullptr))
        return false;
    return !isSilent(node.amountBuffer, frames, node.amountConstant);
}

void ModulationHelper::processDestinations(ModulationNode node, unsigned long frames, float* source, float* scratch,
                                           ModulationDestinationGroup* group, bool centre, float ratio)
{
    if (group == nullptr || source == nullptr || scratch == nullptr || node.amountBuffer == nullptr || frames == 0)
        return;
    if (node.destinationIndex < 0 || static_cast<size_t>(node.destinationIndex) >= group->size())
        return;
    ModulationDestination& d = (*group)[static_cast<size_t>(node.destinationIndex)];

    // A destination that can have no buffer takes nothing: no scan needed.
    if (d.buffer == nullptr && (d.bufferList == nullptr || d.parameter == nullptr))
        return;

    const bool centred = centre && d.centred;
    if (isSilent(node.amountBuffer, frames, node.amountConstant))
        return;
    if (!centred && isSilent(source, frames, node.sourceConstant))
        return;

    Parameter* parameter = d.parameter;
    const bool indexedTable = d.indexed && parameter != nullptr && !parameter->values.empty();
    // Plain destinations take the sum in one pass, limited in the same pass
    // when they are not indexed.
    const bool plain = !centred && d.fromNormalised == nullptr && !d.hzDomain && !d.pitchDomain;
    const bool onePass = plain && d.toNormalised == nullptr && !indexedTable;

    // Asked for only when there is something to add: the list copies the
    // parameter's buffer on this request (in the same pass as the sum, for
    // a one-pass destination).
    float* v = d.buffer;
    const float* base = v;
    if (v == nullptr && d.bufferList != nullptr && d.parameter != nullptr)
    {
        const auto id = static_cast<unsigned long>(d.parameter->id);
        if (onePass)
            v = d.bufferList->getBufferToRewrite(d.voice, id, frames, base);
        else
            base = v = d.bufferList->getBuffer(d.voice, id);
    }
    if (v == nullptr)
        return;

    float r = ratio * d.ratio;
    const float lo = d.minimum;
    const float hi = d.maximum;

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

    if (plain && !d.indexed)
    {
        SP::mul_s_mul_acc_clip(source, r, node.amountBuffer, node.amountConstant, base, v, lo, hi, frames);
        return;
    }
    if (plain && !indexedTable)
    {
        SP::mul_s_mul_acc(source, r, node.amountBuffer, node.amountConstant, base, v, frames);
        SP::roundToInt(v, v, frames);
        SP::clip(v, lo, hi, v, frames);
        return;
    }

    if (centred)
        SP::mul_s_add_s(source, 2.0f * r, -r, scratch, frames); // (s - 0.5) x 2r
    else
        SP::mul_s(source, r, scratch, frames);
    if (node.amountConstant)
        SP::mul_s(scratch, node.amountBuffer[0], scratch, frames);
    else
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
