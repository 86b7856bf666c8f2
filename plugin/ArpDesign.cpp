/*
 * Describes the arpeggiator's editor as data, handed to the UI through the PluginDesign overrides.
 * The constructor sets window size and zoom and parses the embedded SVG logo. It then builds five
 * pages of seventeen sections, the five slot-swapping groups and the fourteen greying rules, in
 * that order. Section tables place parameters by their ArpParameterIndex constants. getUiSettings
 * maps the same constants to a label, a control type code, value names, connectors and linked
 * parameters. The getters return the same page and group pointers on every call; only
 * getUiSettings makes new objects each time.
 */
#include "ArpDesign.h"

#include "ArpData.h"
#include "Engine/ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "PatternKnobContainer.h"
#include "UI/Page.h"
#include "UI/Section.h"

using namespace ArpParameterIndex;

namespace
{
// The control factory's type codes this design uses.
enum ControlCode : int
{
    // Each value has to match the factory's own code for that control; the gaps are codes this
    // design leaves unused.
    kSlider = 0,
    kKnob = 2,
    kOnOff = 4,
    kBitFlags = 6,
    kPushButton = 7,
    kXYMidiPad = 10,
    kRadio = 13,
    kPeakMeter = 14,
    kLED = 15,
    kDropdown = 16,
    kCurveSequencer = 20,
    kCurve = 28,
};

// Passed as a section's state or LED parameter when it has none.
constexpr int kNone = -1;

// Every section has a title strip, a background and greys its controls
// while its power button is off.
Section* makeSection(std::vector<UIColumn> columns, std::string title, juce::Colour colour, int stateParameter,
                     int ledParameter)
{
    // The three trailing flags are the same for every section here. stateParameter is the
    // power-button parameter (kLfo1State for LFO 1), ledParameter the LED's (kResetFeedback for
    // RESET), kNone for neither. The returned section is the design's, deleted in the destructor.
    return new Section(std::move(columns), std::move(title), colour, stateParameter, ledParameter, false, true, true);
}

// Deletes what `pointer` holds after clearing it.
template <typename T>
void release(T*& pointer)
{
    // Clearing the member before the delete means a second release of the same member deletes
    // nothing, since deleting nullptr does nothing.
    T* object = pointer;
    pointer = nullptr;
    delete object;
}

// The connector flags of a control: joined to its neighbour on the left or
// on the right (a destination list stands left of its amount knob).
const std::vector<bool> kNoJoin{false, false};
// Flags are {left, right}: each destination list takes kJoinRight and the amount knob beside it
// kJoinLeft, so the pair meets in the middle.
const std::vector<bool> kJoinLeft{true, false};
const std::vector<bool> kJoinRight{false, true};

// Takes label and code first because every call passes them; value names, connectors and linked
// parameters follow in the order calls most often leave them out. Linked parameters are extra
// parameters handed to the same control, as the XY pad gets its Y axis and hold.
ParameterUISettings control(std::string label, int code, std::vector<std::string> valueNames = {},
                            const std::vector<bool>& connectors = kNoJoin, std::vector<int> linked = {})
{
    // The constructor wants the linked list before the value names, the reverse of this helper's
    // order; its last argument is always empty here.
    return ParameterUISettings(std::move(label), code, std::move(linked), std::move(valueNames), connectors, {});
}
} // namespace

ArpDesign::ArpDesign()
{
    // Base size; over the zoom range below the window spans 700x295 at 0.5 up to 1680x708 at 1.2.
    width = 1400;
    height = 590;
    minZoom = 0.5f;
    maxZoom = 1.2f;

    // fromUTF8 is given the explicit byte count, so the embedded data needs no terminating zero.
    juce::XmlDocument logo(juce::String::fromUTF8(ArpData::ArpLogo_svg, ArpData::ArpLogo_svgSize));
    // getDocumentElement returns a unique_ptr; release() hands the raw pointer to appLogo, which
    // the destructor deletes. If the SVG fails to parse this is null, and getAppLogo then returns
    // null.
    appLogo = logo.getDocumentElement(false).release();

    // Each page builds its sections before wrapping them. The groups name parameters only, not
    // sections, so they do not depend on the pages.
    buildPerformancePage();
    buildArpeggiatorPage();
    buildLfoPage();
    buildMotionPage();
    buildSynthPage();
    buildMutableGroups();
    buildParameterGroups();
}

ArpDesign::~ArpDesign()
{
    // The groups are the editor's by now; pages and sections go in reverse
    // order of construction.
    release(synthPage);
    release(delaySection);
    release(fm2Section);
    release(fm1Section);
    release(oscSection);
    release(synthSection);
    release(motionPage);
    release(motionSection);
    release(lfoPage);
    release(lfo2Section);
    release(lfo1Section);
    release(arpeggiatorPage);
    release(velocitySection);
    release(polyphonySection);
    release(patternSection);
    release(sequenceSection);
    release(triggerSection);
    release(resetSection);
    release(performancePage);
    release(xy2Section);
    release(xy1Section);
    release(modWheelSection);
    // The logo goes last; getAppLogo hands out this same pointer, so no caller may keep it past
    // the design.
    release(appLogo);
}

// The pages' tables keep their hand layout: a column that holds several
// controls lists one per line.
// clang-format off
void ArpDesign::buildPerformancePage()
{
    // The curve stacks over the two destination lists, with the amount knobs in the next column.
    // Destination n sits left of amount n, so their connectors join. The curve's linked
    // kModWheelFeedback comes from getUiSettings.
    modWheelSection = makeSection({{{{kModWheelCurve, 1, 0, 2, {}},
                                     {kModWheelDestination1, 1, 0, 1, {}},
                                     {kModWheelDestination2, 1, 0, 1, {}}},
                                    1},
                                   {{{kModWheelAmount1, 1, 1, 1, {}}, {kModWheelAmount2, 1, 0, 1, {}}}, 1}},
                                  "MOD. WHEEL", Zelora::white, kNone, kNone);
    // The X destination, X amount, Y destination and Y amount each get a slot, but the Y axis and
    // hold do not. They reach the pad through its linked list in getUiSettings.
    xy1Section = makeSection({{{{kXAxis1, 2, 0, 4, {}}, {kXAxis1Destination, 1, 0, 1, {}}}, 1},
                              {{{kXAxis1Amount, 1, 2, 1, {}}}, 1},
                              {{{kYAxis1Destination, 1, 2, 1, {}}}, 1},
                              {{{kYAxis1Amount, 1, 2, 1, {}}}, 1}},
                             "XY-1", Zelora::blue, kNone, kNone);
    // Same layout as XY-1 on the second pad's parameters.
    xy2Section = makeSection({{{{kXAxis2, 2, 0, 4, {}}, {kXAxis2Destination, 1, 0, 1, {}}}, 1},
                              {{{kXAxis2Amount, 1, 2, 1, {}}}, 1},
                              {{{kYAxis2Destination, 1, 2, 1, {}}}, 1},
                              {{{kYAxis2Amount, 1, 2, 1, {}}}, 1}},
                             "XY-2", Zelora::green, kNone, kNone);
    // Every entry sits in row 0, in the order the sections appear.
    performancePage = new Page({{modWheelSection, 1, 0, 1, 0}, {xy1Section, 2.5f, 0, 1, 0}, {xy2Section, 2.5f, 0, 1, 0}},
                               "PERFORMANCE");
}

void ArpDesign::buildArpeggiatorPage()
{
    // kResetMidiNote shares the rate knob's slot. resetModeGroup shows the rate for Beat and the
    // note list for MIDI Note.
    resetSection = makeSection({{{{kResetTarget, 1, 0, 1, {}},
                                  {kResetMode, 1, 0, 1, {}},
                                  {kResetRate, 1, 0, 1, {kResetMidiNote}}},
                                 1}},
                               "RESET", Zelora::green, kNone, kResetFeedback);
    // The free-rate slot also holds the sync rate, and the filter slot also holds the MIDI note.
    // triggerModeGroup picks one of each pair per trigger mode. The multiplier joins left onto
    // whichever rate knob is shown.
    triggerSection = makeSection({{{{kTriggerMode, 1, 0, 2, {}},
                                    {kTriggerFreeRate, 1, 0, 1, {kTriggerSyncRate}},
                                    {kTriggerSyncRateFilter, 1, 0, 1, {kTriggerMidiNote}}},
                                   1},
                                  {{{kTriggerRateMultiplier, 1, 1, 1, {}}, {kTriggerGroove, 1, 0, 1, {}}}, 1}},
                                 "TRIGGER", Zelora::red, kNone, kTriggerFeedback);
    // No power or LED parameter, so the section never greys as a whole. GATE sits here but is
    // greyed by g[10], a TRIGGER MODE rule.
    sequenceSection = makeSection({{{{kPlayMode, 2, 0, 2, {}}, {kSequenceOffset, 1, 0, 1, {}}}, 1},
                                   {{{kStepJump, 1, 2, 1, {}}}, 1},
                                   {{{kOctaveRange, 1, 0, 1, {}},
                                     {kNoteRepeat, 1, 0, 1, {}},
                                     {kSequenceRepeats, 1, 0, 1, {}}},
                                    1},
                                   {{{kOctaveOffset, 1, 0, 1, {}},
                                     {kGate, 1, 0, 1, {}},
                                     {kReversed, 0.5f, 0, 1, {}},
                                     {kForwardAndBackward, 0.5f, 0, 1, {}}},
                                    1}},
                                  "SEQUENCE", Zelora::blue, kNone, kNone);
    // kPattern has no type code; getUiSettings gives it a PatternKnobContainer instead. g[1]
    // governs the offset, and kPatternFeedback drives the LED.
    patternSection = makeSection({{{{kPatternMode, 0.4f, 0, 2, {}},
                                    {kPattern, 1.6f, 0, 2, {}},
                                    {kPatternOffset, 1, 0, 1, {}}},
                                   1},
                                  {{{kChance, 1, 2, 1, {}}}, 1}},
                                 "PATTERN", Zelora::yellow, kNone, kPatternFeedback);
    // Chord, count and gap stand over bass, note lookup and velocity spread. Rules g[4] to g[6]
    // tie them to CHORD, BASS and POLYPHONY.
    polyphonySection = makeSection({{{{kChordMode, 1, 0, 1, {}},
                                      {kPolyphonyCount, 1, 0, 1, {}},
                                      {kPolyphonyGap, 1, 0, 1, {}}},
                                     1},
                                    {{{kBassMode, 1, 0, 1, {}},
                                      {kPolyphonyNoteLookup, 1, 0, 1, {}},
                                      {kPolyphonyVelocitySpread, 1, 0, 1, {}}},
                                     1}},
                                   "POLYPHONY", Zelora::mauve, kNone, kNone);
    // FIXED governs the velocity knob through g[7]; no rule greys RANDOMNESS.
    velocitySection = makeSection({{{{kUseFixedVelocity, 1, 0, 1, {}},
                                     {kFixedVelocity, 1, 0, 1, {}},
                                     {kVelocityRandomness, 1, 0, 1, {}}},
                                    1}},
                                  "VELOCITY", Zelora::orange, kNone, kNone);
    // SEQUENCE has the widest weight, 4, matching its four columns.
    arpeggiatorPage = new Page({{resetSection, 1, 0, 1, 0},
                                {triggerSection, 2, 0, 1, 0},
                                {patternSection, 2, 0, 1, 0},
                                {sequenceSection, 4, 0, 1, 0},
                                {polyphonySection, 2, 0, 1, 0},
                                {velocitySection, 1, 0, 1, 0}},
                               "ARPEGGIATOR");
}

void ArpDesign::buildLfoPage()
{
    // The meter has a column to itself. The free-rate slot also holds the sync rate, swapped by
    // lfo1SyncModeGroup. kLfo1State has no slot and becomes the section's power button.
    lfo1Section = makeSection({{{{kLfo1Meter, 3, 0, 1, {}}}, 0.5f},
                               {{{kLfo1Waveform, 2, 0, 1, {}}, {kLfo1TimeShape, 1, 0, 1, {}}}, 3},
                               {{{kLfo1SyncMode, 1.4f, 0, 1, {}},
                                 {kLfo1NoTriplets, 0.6f, 0, 1, {}},
                                 {kLfo1TimeOffset, 1, 0, 1, {}}},
                                3},
                               {{{kLfo1FreeRate, 1, 0, 1, {kLfo1SyncRate}},
                                 {kLfo1Destination1, 1, 0, 1, {}},
                                 {kLfo1Destination2, 1, 0, 1, {}}},
                                3},
                               {{{kLfo1Smooth, 1, 0, 1, {}}, {kLfo1Amount1, 1, 0, 1, {}}, {kLfo1Amount2, 1, 0, 1, {}}}, 3}},
                              "LFO 1", Zelora::blue, kLfo1State, kNone);
    // Mirrors LFO 1 on the LFO 2 parameters, with kLfo2State as power.
    lfo2Section = makeSection({{{{kLfo2Meter, 3, 0, 1, {}}}, 0.5f},
                               {{{kLfo2Waveform, 2, 0, 1, {}}, {kLfo2TimeShape, 1, 0, 1, {}}}, 3},
                               {{{kLfo2SyncMode, 1.4f, 0, 1, {}},
                                 {kLfo2NoTriplets, 0.6f, 0, 1, {}},
                                 {kLfo2TimeOffset, 1, 0, 1, {}}},
                                3},
                               {{{kLfo2FreeRate, 1, 0, 1, {kLfo2SyncRate}},
                                 {kLfo2Destination1, 1, 0, 1, {}},
                                 {kLfo2Destination2, 1, 0, 1, {}}},
                                3},
                               {{{kLfo2Smooth, 1, 0, 1, {}}, {kLfo2Amount1, 1, 0, 1, {}}, {kLfo2Amount2, 1, 0, 1, {}}}, 3}},
                              "LFO 2", Zelora::green, kLfo2State, kNone);
    // Two sections with equal entries.
    lfoPage = new Page({{lfo1Section, 10, 0, 1, 0}, {lfo2Section, 10, 0, 1, 0}}, "LFO");
}

void ArpDesign::buildMotionPage()
{
    // kStep01Value stands for the whole step editor. The other fifteen values and sixteen curves
    // arrive as its linked list in getUiSettings, so they need no slots. kSequencerState powers
    // the section.
    motionSection = makeSection({{{{kSequencerMode, 1, 0, 1, {}},
                                   {kSequencerStepsPerBeat, 1, 0, 1, {}},
                                   {kSequencerSnap, 0.7f, 0, 1, {}},
                                   {kSequencerReset, 0.3f, 0, 1, {}}},
                                  1},
                                 {{{kStep01Value, 3, 0, 1, {}}}, 10},
                                 {{{kSequencerLength, 1, 0, 1, {}},
                                   {kSequencerDestination1, 1, 0, 1, {}},
                                   {kSequencerDestination2, 1, 0, 1, {}}},
                                  1},
                                 {{{kSequencerRandomness, 1, 0, 1, {}},
                                   {kSequencerAmount1, 1, 0, 1, {}},
                                   {kSequencerAmount2, 1, 0, 1, {}}},
                                  1}},
                                "MOTION SEQUENCER", Zelora::blue, kSequencerState, kNone);
    motionPage = new Page({{motionSection, 1, 0, 1, 0}}, "MOTION");
}

void ArpDesign::buildSynthPage()
{
    // STATE is an ordinary control here, not a section power parameter (kNone). g[11] to g[13] do
    // the greying for the synth controls instead.
    synthSection = makeSection({{{{kSynthState, 1, 0, 1, {}}, {kSynthVolume, 2, 0, 1, {}}}, 1}}, "SYNTH", Zelora::mauve,
                               kNone, kNone);
    // Coarse and decay share one column, unlike the FM sections' one-control columns.
    oscSection = makeSection({{{{kSynthOscCoarse, 1, 0, 1, {}}, {kSynthOscDecay, 1, 0, 1, {}}}, 1}}, "OSC",
                             Zelora::blue, kNone, kNone);
    // Coarse, decay and amount each get their own column.
    fm1Section = makeSection({{{{kSynthFm1Coarse, 1, 0, 1, {}}}, 1},
                              {{{kSynthFm1Decay, 1, 0, 1, {}}}, 1},
                              {{{kSynthFm1Amount, 1, 0, 1, {}}}, 1}},
                             "FM 1", Zelora::green, kNone, kNone);
    fm2Section = makeSection({{{{kSynthFm2Coarse, 1, 0, 1, {}}}, 1},
                              {{{kSynthFm2Decay, 1, 0, 1, {}}}, 1},
                              {{{kSynthFm2Amount, 1, 0, 1, {}}}, 1}},
                             "FM 2", Zelora::yellow, kNone, kNone);
    // The free-time slot also holds the sync time, swapped by delaySyncModeGroup. STATE, PING PONG
    // and STEREO are greyed in a chain by g[11], g[12] and g[13].
    delaySection = makeSection({{{{kSynthDelayState, 1, 0, 1, {}},
                                  {kSynthDelayPingPong, 1, 0, 1, {}},
                                  {kSynthDelayStereo, 1, 0, 1, {}}},
                                 1},
                                {{{kSynthDelaySyncMode, 1, 0, 1, {}},
                                  {kSynthDelayLowPass, 1, 0, 1, {}},
                                  {kSynthDelayHighPass, 1, 0, 1, {}}},
                                 1},
                                {{{kSynthDelayFreeTime, 1, 0, 1, {kSynthDelaySyncTime}},
                                  {kSynthDelayFeedback, 1, 0, 1, {}},
                                  {kSynthDelayMix, 1, 0, 1, {}}},
                                 1}},
                               "DELAY", Zelora::red, kNone, kNone);
    // FM 2 is the one section of a second row, starting under FM 1.
    synthPage = new Page({{synthSection, 0.7f, 0, 2, 0},
                          {oscSection, 1, 0, 2, 0},
                          {fm1Section, 3, 0, 1, 0},
                          {delaySection, 3, 0, 2, 0},
                          {fm2Section, 3, 1, 1, 2}},
                         "SYNTH");
}
// clang-format on

void ArpDesign::buildMutableGroups()
{
    // Entry n is the pair shown for TRIGGER MODE value n. Free shows the free rate with the
    // filter, Sync and Beat the sync rate with the filter, MIDI Note the sync rate with the note
    // list.
    triggerModeGroup = new MutableGroup{kTriggerMode,
                                        {{kTriggerFreeRate, kTriggerSyncRateFilter},
                                         {kTriggerSyncRate, kTriggerSyncRateFilter},
                                         {kTriggerSyncRate, kTriggerSyncRateFilter},
                                         {kTriggerSyncRate, kTriggerMidiNote}}};
    // Beat (0) shows the rate, MIDI Note (1) the note list, matching the radio's two names.
    resetModeGroup = new MutableGroup{kResetMode, {{kResetRate}, {kResetMidiNote}}};
    // Three entries: free rate for value 0, sync rate for 1 and 2. g[2] tests the same 1 and 2 for
    // the no-triplets switch.
    lfo1SyncModeGroup = new MutableGroup{kLfo1SyncMode, {{kLfo1FreeRate}, {kLfo1SyncRate}, {kLfo1SyncRate}}};
    lfo2SyncModeGroup = new MutableGroup{kLfo2SyncMode, {{kLfo2FreeRate}, {kLfo2SyncRate}, {kLfo2SyncRate}}};
    // Free time for value 0, sync time for 1.
    delaySyncModeGroup = new MutableGroup{kSynthDelaySyncMode, {{kSynthDelayFreeTime}, {kSynthDelaySyncTime}}};
}

void ArpDesign::buildParameterGroups()
{
    using Condition = ParameterGroup::StateParameter;
    auto& g = parameterGroups;
    // Built in this order; each lands at its place in the evaluation order.
    g[9] = new ParameterGroup({Condition(kTriggerMode, {1, 2})}, {kTriggerSyncRateFilter}, false);
    // Each condition lists the values that keep its controls live, as g[7] keeps the velocity knob
    // live at FIXED = 1. Here Free, Sync and Beat (0 to 2) keep groove, rates and gate live; MIDI
    // Note (3) greys them.
    g[10] = new ParameterGroup({Condition(kTriggerMode, {0, 1, 2})},
                               {kTriggerGroove, kTriggerSyncRate, kTriggerRateMultiplier, kGate}, false);
    // RESET TARGET is four bit flags, so any target set gives a value from 1 to 15. With none set,
    // mode, rate and note grey, the same case in which ArpEditor marks no reset key.
    g[0] = new ParameterGroup({Condition(kResetTarget, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
                              {kResetMode, kResetRate, kResetMidiNote}, false);
    g[1] = new ParameterGroup({Condition(kPattern, {})}, {kPatternOffset}, false);
    // No triplets applies only in the synced modes 1 and 2, alongside a condition on kLfo1State.
    g[2] = new ParameterGroup({Condition(kLfo1SyncMode, {1, 2}), Condition(kLfo1State, {})}, {kLfo1NoTriplets}, false);
    g[3] = new ParameterGroup({Condition(kLfo2SyncMode, {1, 2}), Condition(kLfo2State, {})}, {kLfo2NoTriplets}, false);
    // The polyphony count is live only with CHORD off (0).
    g[4] = new ParameterGroup({Condition(kChordMode, {0})}, {kPolyphonyCount}, false);
    // Gap and note lookup need CHORD off and a count of 2, 3 or 4; any other count greys them.
    g[5] = new ParameterGroup({Condition(kChordMode, {0}), Condition(kPolyphonyCount, {2, 3, 4})},
                              {kPolyphonyGap, kPolyphonyNoteLookup}, false);
    // Spread needs CHORD on, BASS at 1 to 3 and a count of 2 to 4. Its trailing true sets it apart
    // from the other thirteen rules, which pass false.
    g[6] = new ParameterGroup({Condition(kChordMode, {1}), Condition(kBassMode, {1, 2, 3}),
                               Condition(kPolyphonyCount, {2, 3, 4})},
                              {kPolyphonyVelocitySpread}, true);
    // The fixed velocity knob is live only while FIXED is 1.
    g[7] = new ParameterGroup({Condition(kUseFixedVelocity, {1})}, {kFixedVelocity}, false);
    // Every motion control, step editor included, needs sequencer state 1, the same parameter that
    // powers the section.
    g[8] = new ParameterGroup({Condition(kSequencerState, {1})},
                              {kSequencerMode, kSequencerStepsPerBeat, kSequencerSnap, kSequencerReset, kStep01Value,
                               kSequencerLength, kSequencerRandomness, kSequencerDestination1, kSequencerDestination2,
                               kSequencerAmount1, kSequencerAmount2},
                              false);
    // kSynthDelayState is listed here so the delay switch itself greys with the synth.
    g[11] = new ParameterGroup({Condition(kSynthState, {})},
                               {kSynthVolume, kSynthOscDecay, kSynthOscCoarse, kSynthFm1Coarse, kSynthFm1Decay,
                                kSynthFm1Amount, kSynthFm2Coarse, kSynthFm2Decay, kSynthFm2Amount, kSynthDelayState},
                               false);
    // The delay's inner controls depend on both the synth and the delay switch.
    g[12] = new ParameterGroup({Condition(kSynthState, {}), Condition(kSynthDelayState, {})},
                               {kSynthDelayPingPong, kSynthDelaySyncMode, kSynthDelayLowPass, kSynthDelayHighPass,
                                kSynthDelayFreeTime, kSynthDelaySyncTime, kSynthDelayFeedback, kSynthDelayMix},
                               false);
    // STEREO additionally depends on PING PONG.
    g[13] = new ParameterGroup({Condition(kSynthState, {}), Condition(kSynthDelayState, {}),
                                Condition(kSynthDelayPingPong, {})},
                               {kSynthDelayStereo}, false);
}

std::vector<ParameterGroup*> ArpDesign::getParameterGroups()
{
    // Copies the array in index order 0 to 13, the evaluation order; the pointers are the ones
    // built in the constructor.
    return {parameterGroups.begin(), parameterGroups.end()};
}

std::vector<MutableGroup*> ArpDesign::getMutableGroups()
{
    // Reset's group comes first here, although triggerModeGroup was built first.
    return {resetModeGroup, triggerModeGroup, lfo1SyncModeGroup, lfo2SyncModeGroup, delaySyncModeGroup};
}

std::vector<Page*> ArpDesign::getUiStack()
{
    // The same page pointers on every call; the pages stay the design's.
    return {performancePage, arpeggiatorPage, lfoPage, motionPage, synthPage};
}

juce::XmlElement* ArpDesign::getAppLogo()
{
    // Null if the SVG failed to parse.
    return appLogo;
}

std::vector<juce::String> ArpDesign::getCategories()
{
    return {"Straight", "Syncopated", "Glitchy", "Evolving", "Polyphonic", "FX", "MIDI Trigger", "Template"};
}

std::map<int, ParameterUISettings> ArpDesign::getUiSettings()
{
    // Shared by both LFO SHAPE radios.
    const std::vector<std::string> waveforms{"sin", "tri", "saw", "isaw", "sqr", "rand"};
    // operator[] default-constructs each entry before the assignment; each key is set once.
    std::map<int, ParameterUISettings> s;

    // MIDI Note is value 1. ArpEditor marks the reset key on the keyboard only at this value and
    // with a nonzero TARGET.
    s[kResetMode] = control("MODE", kRadio, {"Beat", "MIDI Note"});
    // Four flags give the 0 to 15 range that g[0] tests.
    s[kResetTarget] = control("TARGET", kBitFlags, {"Arp", "Lfo 1", "Lfo 2", "Motion"});
    s[kResetMidiNote] = control("NOTE", kDropdown);
    s[kResetRate] = control("RATE", kKnob);
    // LEDs carry no label; their parameter is the one makeSection receives as ledParameter.
    s[kResetFeedback] = control("", kLED);
    // MIDI Note is value 3, the value ArpEditor checks before marking the trigger key.
    s[kTriggerMode] = control("MODE", kRadio, {"Free", "Sync", "Beat", "MIDI Note"});
    s[kTriggerMidiNote] = control("NOTE", kDropdown);
    // Both rate knobs join right, since either can fill the slot beside the multiplier.
    s[kTriggerSyncRate] = control("RATE", kKnob, {}, kJoinRight);
    s[kTriggerFreeRate] = control("RATE", kKnob, {}, kJoinRight);
    s[kTriggerRateMultiplier] = control("MULTIPLIER", kKnob, {}, kJoinLeft);
    // The FILTER radio and the MODE radios that pass no names get no value names from here.
    s[kTriggerSyncRateFilter] = control("FILTER", kRadio);
    s[kTriggerGroove] = control("GROOVE", kKnob);
    s[kTriggerFeedback] = control("", kLED);
    s[kPatternMode] = control("MODE", kRadio);
    s[kPatternOffset] = control("OFFSET", kKnob);
    s[kPatternFeedback] = control("", kLED);
    s[kChance] = control("CHANCE", kKnob);
    s[kPlayMode] = control("PLAY MODE", kKnob);
    s[kSequenceRepeats] = control("REPEATS", kKnob);
    // Giving the same name twice shows that text in both states; GRID gives two different texts.
    s[kReversed] = control("REVERSE", kOnOff, {"Reverse", "Reverse"});
    s[kForwardAndBackward] = control("FORWARD/BACKWARD", kOnOff, {"Forward/Backward", "Forward/Backward"});
    s[kStepJump] = control("STEP JUMP", kKnob);
    s[kSequenceOffset] = control("OFFSET", kKnob);
    s[kOctaveOffset] = control("OCTAVE OFFSET", kKnob);
    s[kOctaveRange] = control("OCTAVE RANGE", kKnob);
    s[kGate] = control("GATE", kKnob);
    s[kNoteRepeat] = control("NOTE REPEAT", kKnob);
    s[kChordMode] = control("CHORD", kOnOff);
    s[kBassMode] = control("BASS", kKnob);
    s[kPolyphonyCount] = control("POLYPHONY", kKnob);
    s[kPolyphonyGap] = control("GAP", kKnob);
    s[kPolyphonyVelocitySpread] = control("VELOCITY SPREAD", kKnob);
    s[kPolyphonyNoteLookup] = control("NOTE LOOKUP", kRadio, {"Normal", "Mirrored"});
    s[kUseFixedVelocity] = control("FIXED", kOnOff);
    s[kFixedVelocity] = control("VELOCITY", kKnob);
    s[kVelocityRandomness] = control("RANDOMNESS", kKnob);

    s[kLfo1State] = control("STATE", kOnOff);
    s[kLfo1SyncMode] = control("MODE", kRadio);
    s[kLfo1NoTriplets] = control("NO TRIPLETS", kOnOff, {"No Triplets", "No Triplets"});
    s[kLfo1SyncRate] = control("RATE", kKnob);
    s[kLfo1TimeOffset] = control("OFFSET", kKnob);
    s[kLfo1FreeRate] = control("RATE", kKnob);
    s[kLfo1Waveform] = control("SHAPE", kRadio, waveforms);
    s[kLfo1TimeShape] = control("TIME SHAPE", kCurve);
    s[kLfo1Smooth] = control("SMOOTH", kKnob);
    s[kLfo1Meter] = control("METER", kPeakMeter);
    // Each destination list joins right onto the amount knob beside it.
    s[kLfo1Destination1] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kLfo1Amount1] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kLfo1Destination2] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kLfo1Amount2] = control("AMOUNT", kKnob, {}, kJoinLeft);

    s[kLfo2State] = control("STATE", kOnOff);
    s[kLfo2SyncMode] = control("MODE", kRadio);
    s[kLfo2NoTriplets] = control("NO TRIPLETS", kOnOff, {"No Triplets", "No Triplets"});
    s[kLfo2SyncRate] = control("RATE", kKnob);
    s[kLfo2TimeOffset] = control("OFFSET", kKnob);
    s[kLfo2FreeRate] = control("RATE", kKnob);
    s[kLfo2Waveform] = control("SHAPE", kRadio, waveforms);
    s[kLfo2TimeShape] = control("TIME SHAPE", kCurve);
    s[kLfo2Smooth] = control("SMOOTH", kKnob);
    s[kLfo2Meter] = control("METER", kPeakMeter);
    s[kLfo2Destination1] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kLfo2Amount1] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kLfo2Destination2] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kLfo2Amount2] = control("AMOUNT", kKnob, {}, kJoinLeft);

    s[kSequencerState] = control("STATE", kOnOff);
    // What the radio shows; the parameter keeps its own names for presets
    // and the host.
    s[kSequencerMode] = control("MODE", kRadio, {"Sync", "Beat", "Note Change"});
    s[kSequencerStepsPerBeat] = control("RESOLUTION", kKnob);
    s[kSequencerLength] = control("LENGTH", kKnob);
    // The curve sequencer takes the other fifteen step values, then all
    // sixteen step curves.
    std::vector<int> steps;
    // Values 2 to 16 and then curves 1 to 16 give 15 + 16 = 31 linked parameters.
    for (int step = 2; step <= 16; ++step)
        steps.push_back(stepValue(step));
    for (int step = 1; step <= 16; ++step)
        steps.push_back(stepCurve(step));
    s[kStep01Value] = control("", kCurveSequencer, {}, kNoJoin, steps);
    s[kSequencerSnap] = control("GRID", kOnOff, {"Snap ON", "Snap OFF"});
    s[kSequencerRandomness] = control("RANDOMNESS", kKnob);
    // The only push button in this design. ArpEditor::onButtonClicked ignores which container was
    // clicked and resets the sequencer container.
    s[kSequencerReset] = control("Reset", kPushButton);
    s[kSequencerDestination1] = control("DESTINATION 1", kDropdown, {}, kJoinRight);
    s[kSequencerAmount1] = control("AMOUNT 1", kKnob, {}, kJoinLeft);
    s[kSequencerDestination2] = control("DESTINATION 2", kDropdown, {}, kJoinRight);
    s[kSequencerAmount2] = control("AMOUNT 2", kKnob, {}, kJoinLeft);

    // The curve control also gets the mod wheel's feedback parameter.
    s[kModWheelCurve] = control("CURVE", kCurve, {}, kNoJoin, {kModWheelFeedback});
    s[kModWheelDestination1] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kModWheelAmount1] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kModWheelDestination2] = control("DESTINATION", kDropdown, {}, kJoinRight);
    s[kModWheelAmount2] = control("AMOUNT", kKnob, {}, kJoinLeft);

    // The pad also receives its Y axis and hold parameter, which have no slots of their own.
    s[kXAxis1] = control("XY", kXYMidiPad, {}, kNoJoin, {kYAxis1, kXY1Hold});
    s[kXAxis1Destination] = control("X DEST", kDropdown, {}, kJoinRight);
    s[kXAxis1Amount] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kYAxis1Destination] = control("Y DEST", kDropdown, {}, kJoinRight);
    s[kYAxis1Amount] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kXAxis2] = control("XY", kXYMidiPad, {}, kNoJoin, {kYAxis2, kXY2Hold});
    s[kXAxis2Destination] = control("X DEST", kDropdown, {}, kJoinRight);
    s[kXAxis2Amount] = control("AMOUNT", kKnob, {}, kJoinLeft);
    s[kYAxis2Destination] = control("Y DEST", kDropdown, {}, kJoinRight);
    s[kYAxis2Amount] = control("AMOUNT", kKnob, {}, kJoinLeft);

    s[kSynthState] = control("STATE", kOnOff);
    // The only slider in this design.
    s[kSynthVolume] = control("VOLUME", kSlider);
    s[kSynthOscDecay] = control("DECAY", kKnob);
    s[kSynthOscCoarse] = control("COARSE", kKnob);
    s[kSynthFm1Coarse] = control("COARSE", kKnob);
    s[kSynthFm1Decay] = control("DECAY", kKnob);
    s[kSynthFm1Amount] = control("AMOUNT", kKnob);
    s[kSynthFm2Coarse] = control("COARSE", kKnob);
    s[kSynthFm2Decay] = control("DECAY", kKnob);
    s[kSynthFm2Amount] = control("AMOUNT", kKnob);
    s[kSynthDelayState] = control("STATE", kOnOff);
    s[kSynthDelayPingPong] = control("PING PONG", kOnOff);
    s[kSynthDelaySyncMode] = control("MODE", kRadio);
    s[kSynthDelayHighPass] = control("HIGH PASS", kKnob);
    s[kSynthDelayLowPass] = control("LOW PASS", kKnob);
    s[kSynthDelayStereo] = control("STEREO", kKnob);
    s[kSynthDelayFreeTime] = control("TIME", kKnob);
    s[kSynthDelaySyncTime] = control("TIME", kKnob);
    s[kSynthDelayFeedback] = control("FEEDBACK", kKnob);
    s[kSynthDelayMix] = control("MIX", kKnob);
    // The rhythm pattern: a ready-made knob with the pattern's picture, so
    // no type code. Made last, so that nothing can throw once it exists; the
    // caller owns it.
    auto& pattern = s[kPattern];
    // operator[] creates kPattern's entry with default settings. Only customContainer is set, so
    // label and type code stay default.
    pattern.customContainer = new PatternKnobContainer();
    // The knob's ownership leaves with the returned map's entry.
    return s;
}
