#include "Processors/HostTransport.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isValidTempo(double bpm)
{
    return std::isfinite(bpm) && bpm > 0.0;
}

// Below a thousandth of a sample at any usable rate and tempo.
constexpr double kBeatEpsilon = 1e-9;
} // namespace

void HostTransport::reset(double newSampleRate)
{
    if (std::isfinite(newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    known = false;
    context = {};
    context.tempo = lastValidTempo;
    transport = {};
    previousBlockLength = 0;
    clock = 0.0;
    anchorClock = 0.0;
    anchorPpq = 0.0;
    anchorTempo = lastValidTempo;
}

void HostTransport::update(juce::AudioPlayHead* playHead, int numSamples, ZeloraDSP::MusicalContextStruct& contextOut,
                           ZeloraDSP::TransportStateStruct& transportOut)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (playHead != nullptr)
        position = playHead->getPosition();

    if (position.hasValue())
        apply(*position);
    else if (known)
        advance();
    previousBlockLength = std::max(numSamples, 0);

    if (!known)
        return;
    // Field by field: the context's reserved slots belong to the caller.
    contextOut.tempo = context.tempo;
    contextOut.timeSignatureNumerator = context.timeSignatureNumerator;
    contextOut.timeSignatureDenominator = context.timeSignatureDenominator;
    contextOut.ppqPosition = context.ppqPosition;
    transportOut = transport;
}

void HostTransport::apply(const juce::AudioPlayHead::PositionInfo& position)
{
    const double played = (known && transport.playing) ? static_cast<double>(previousBlockLength) : 0.0;
    const double predictedClock = clock + played;
    const auto hostTime = position.getTimeInSamples();
    const double clockNow = hostTime.hasValue() ? static_cast<double>(*hostTime) : predictedClock;
    // The block follows the last one when its sample time is where the
    // samples played since put it; anything else is a seek or a loop wrap.
    const bool continues = known && (!hostTime.hasValue() || std::abs(clockNow - predictedClock) < 0.5);

    if (const auto bpm = position.getBpm(); bpm.hasValue() && isValidTempo(*bpm))
        lastValidTempo = *bpm;
    context.tempo = lastValidTempo;

    if (const auto signature = position.getTimeSignature();
        signature.hasValue() && signature->numerator > 0 && signature->denominator > 0)
    {
        context.timeSignatureNumerator = static_cast<double>(signature->numerator);
        context.timeSignatureDenominator = signature->denominator;
    }

    const auto hostPpq = position.getPpqPosition();
    const bool hostGavePpq = hostPpq.hasValue() && std::isfinite(*hostPpq);
    context.ppqPosition = hostGavePpq ? *hostPpq : derivedPpq(position, clockNow, continues);

    if (!(continues && !hostGavePpq && context.tempo == anchorTempo))
    {
        anchorClock = clockNow;
        anchorPpq = context.ppqPosition;
        anchorTempo = context.tempo;
    }

    transport.playing = position.getIsPlaying();
    if (hostTime.hasValue())
        transport.timeInSamples = static_cast<double>(*hostTime);
    if (const auto loop = position.getLoopPoints();
        loop.hasValue() && std::isfinite(loop->ppqStart) && std::isfinite(loop->ppqEnd))
    {
        transport.loopStart = loop->ppqStart;
        transport.loopEnd = loop->ppqEnd;
    }

    clock = clockNow;
    known = true;
}

// The host said nothing this block: the last position runs on by the
// previous block if it was playing.
void HostTransport::advance()
{
    if (!transport.playing || previousBlockLength == 0)
        return;
    const auto played = static_cast<double>(previousBlockLength);
    clock += played;
    transport.timeInSamples += played;
    context.ppqPosition = anchorPpq + beatsIn(clock - anchorClock, anchorTempo);
}

double HostTransport::derivedPpq(const juce::AudioPlayHead::PositionInfo& position, double clockNow,
                                 bool continues) const
{
    // The anchor's tempo held over the samples since; a new tempo starts now.
    if (continues)
        return anchorPpq + beatsIn(clockNow - anchorClock, anchorTempo);

    const auto hostTime = position.getTimeInSamples();
    const auto bar = position.getBarCount();
    const double barLength = context.timeSignatureNumerator * 4.0
                             / static_cast<double>(context.timeSignatureDenominator);
    if (!hostTime.hasValue())
        return bar.hasValue() ? static_cast<double>(*bar) * barLength : context.ppqPosition;

    // After a jump only the bar count, the sample time and the current tempo
    // and meter are known. The place inside the bar assumes that tempo and
    // meter have held since sample 0, so that bar lines fall on whole bar
    // lengths of sample time; a tempo change earlier in the song shifts it.
    // The bar count, when given, still puts the result in the right bar.
    const double beatsSinceStart = beatsIn(static_cast<double>(*hostTime), context.tempo);
    if (!bar.hasValue())
        return beatsSinceStart;
    double withinBar = std::fmod(beatsSinceStart, barLength);
    if (withinBar < 0.0)
        withinBar += barLength;
    // Rounding can leave a position on a bar line just short of it.
    if (barLength - withinBar < kBeatEpsilon)
        withinBar = 0.0;
    return static_cast<double>(*bar) * barLength + withinBar;
}
