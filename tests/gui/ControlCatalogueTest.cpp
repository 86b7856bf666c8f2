// The factory's catalogue over the codes built so far: each row builds its
// class, attaches to the tree, paints, takes editor ticks and is destroyed;
// codes outside the catalogue and parameters of the wrong kind build nothing.

#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/DropdownListContainer.h"
#include "UI/Controls/KnobContainer.h"
#include "UI/Controls/LEDContainer.h"
#include "UI/Controls/OnOffContainer.h"
#include "UI/Controls/SliderContainer.h"
#include "support/ControlBench.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"

namespace
{
using namespace ControlBench;

struct Row
{
    const char* name;
    int code;
    int parameter;             // bench index, or -1 for none
    std::vector<int> linked;   // bench indices, -1 for a null entry
    std::vector<std::string> valueNames;
    std::vector<juce::Colour> colours;
    // Null when the row builds nothing; otherwise checks what was built.
    std::function<bool(UIContainer*)> isExpected;
    bool updated; // asks for editor ticks once attached
};

template <typename T>
std::function<bool(UIContainer*)> exactly()
{
    return [](UIContainer* c) { return c != nullptr && typeid(*c) == typeid(T); };
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {"slider", 0, kLevel, {}, {}, {}, exactly<SliderContainer>(), true},
        {"slider of a parameter without cell", 0, kAmount, {}, {"a"}, {}, exactly<SliderContainer>(), false},
        {"slider of a display-only parameter", 0, kActivity, {}, {}, {}, nullptr, false},
        {"knob", 2, kTime, {}, {}, {}, exactly<KnobContainer>(), true},
        {"knob with activity", 2, kAmount, {kActivity}, {}, {}, exactly<KnobContainer>(), true},
        {"knob with a null linked entry", 2, kLevel, {-1}, {}, {}, exactly<KnobContainer>(), true},
        {"knob without parameter", 2, -1, {}, {}, {}, nullptr, false},
        {"waveform knob", 3, kLevel, {}, {"waveform|sin|sqr"}, {}, exactly<WaveformKnobContainer>(), true},
        {"waveform knob without name", 3, kLevel, {}, {}, {}, exactly<WaveformKnobContainer>(), true},
        {"toggle", 4, kActive, {}, {"Snap ON", "Snap OFF"}, {}, exactly<OnOffContainer>(), true},
        {"toggle of a display-only parameter", 4, kActivity, {}, {}, {}, nullptr, false},
        {"LED", 15, kActivity, {}, {}, {}, exactly<LEDContainer>(), true},
        {"LED of a value parameter", 15, kLevel, {}, {}, {}, nullptr, false},
        {"list", 16, kShape, {}, {"Sine", "Triangle", "Saw"}, {}, exactly<DropdownListContainer>(), true},
        {"coloured list", 16, kShape, {}, {"A", "B", "C"}, {Zelora::red, Zelora::green, Zelora::blue},
         exactly<DropdownListContainer>(), true},
        {"list of a display-only parameter", 16, kSequence, {}, {"A"}, {}, exactly<DropdownListContainer>(), true},
        {"list without parameter", 16, -1, {}, {}, {}, exactly<DropdownListContainer>(), true},
        {"code -1", -1, kLevel, {}, {}, {}, nullptr, false},
        {"code 33", 33, kLevel, {}, {}, {}, nullptr, false},
        {"code 1000", 1000, kLevel, {}, {}, {}, nullptr, false},
    };
    return table;
}

TEST(ControlCatalogue, EveryRowBuildsAttachesPaintsTicksAndGoes)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Bench bench;
    ContainerBuilder builder;
    RecordingDelegate delegate;
    for (const auto& row : rows())
    {
        SCOPED_TRACE(row.name);
        std::vector<ZeloraDSP::ParameterBase*> linked;
        for (int index : row.linked)
            linked.push_back(index < 0 ? nullptr : bench.parameter(index));
        auto* parameter = row.parameter < 0 ? nullptr : bench.parameter(row.parameter);

        // Through the base pointer, as the editor calls it.
        ContainerBuilder& factory = builder;
        std::unique_ptr<UIContainer> built(factory.build(parameter, row.name, row.code, linked, row.valueNames,
                                                         row.colours));
        if (!row.isExpected)
        {
            EXPECT_EQ(built, nullptr);
            continue;
        }
        ASSERT_TRUE(row.isExpected(built.get()));
        EXPECT_EQ(built->title, juce::String(row.name).toUpperCase().toStdString());
        EXPECT_EQ(built->parameter, parameter);

        // What the editor does with it.
        built->delegate = &delegate;
        built->attach(bench.tree());
        built->connectors = {true, true};
        built->setMainColor(Zelora::green);
        built->setBounds(0, 0, 90, 110);
        EXPECT_EQ(built->needsUpdate, row.updated);
        bench.writeCell(kActivity, 1.0f);
        if (parameter != nullptr && bench.kernel().feedbackCells[(size_t)parameter->id] != nullptr)
            bench.writeCell(parameter->id, 0.3f);
        for (int tick = 0; tick < 3; ++tick)
        {
            built->setIsGrey(tick == 1);
            Bench::tick(*built);
            const auto image = Bench::paint(*built);
            const float label = built->getLabelHeight();
            const int y = (int)((110.0f - label) * 0.5f + label);
            EXPECT_TRUE(TestSupport::pixelNear(image, 1, y, Zelora::green, 24)) << "the left connector line";
        }
    }
}

// The listener rows show a value that arrives between ticks on the next
// tick, without writing it back.
TEST(ControlCatalogue, ListenerRowsShowValuesOnTheNextTickOnly)
{
    Bench bench;
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> toggle(builder.build(bench.parameter(kActive), "", 4, {}, {}, {}));
    std::unique_ptr<UIContainer> list(builder.build(bench.parameter(kShape), "", 16, {}, {"A", "B", "C"}, {}));
    toggle->attach(bench.tree());
    list->attach(bench.tree());
    Bench::tick(*toggle);
    Bench::tick(*list);

    HostCalls calls(*bench.processor);
    bench.setValue(kActive, 1.0f);
    bench.setValue(kShape, 2.0f);
    auto* t = dynamic_cast<OnOffContainer*>(toggle.get());
    auto* l = dynamic_cast<DropdownListContainer*>(list.get());
    EXPECT_FALSE(t->button->getToggleState());
    EXPECT_EQ(l->valueLabel->getText(), "A");
    bench.clearUndo();
    Bench::tick(*toggle);
    Bench::tick(*list);
    EXPECT_TRUE(t->button->getToggleState());
    EXPECT_EQ(l->valueLabel->getText(), "C");
    EXPECT_EQ(calls.count.load(), 2);
    EXPECT_FALSE(bench.hasUndoStep());
}
} // namespace

namespace
{
// Toggles, LEDs and lists at one window height, for looking at.
juce::Image firstControlsSheet(float windowHeight)
{
    CommonLookAndFeel::initValues(590.0f, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(windowHeight);
    const float u = windowHeight / 590.0f;
    const int w = juce::roundToInt(80 * u), h = juce::roundToInt(60 * u);

    Bench bench;
    bench.setValue(kActive, 1.0f);
    bench.setValue(kShape, 1.0f);
    std::vector<std::unique_ptr<UIContainer>> controls;
    controls.push_back(std::make_unique<OnOffContainer>(bench.dspParameter(kActive), "Chord", std::vector<std::string>{}));
    controls.push_back(std::make_unique<OnOffContainer>(bench.dspParameter(kAmount), "Fixed", std::vector<std::string>{}));
    auto state = std::make_unique<OnOffContainer>(bench.dspParameter(kActive), "State", std::vector<std::string>{});
    state->setIsStateButton();
    controls.push_back(std::move(state));
    auto record = std::make_unique<OnOffContainer>(bench.dspParameter(kActive), "Record", std::vector<std::string>{});
    record->setIsRecordButton();
    controls.push_back(std::move(record));
    auto led = std::make_unique<LEDContainer>(bench.uiParameter(kStereoMeter), "Meter");
    led->setLEDCount(2);
    controls.push_back(std::move(led));
    controls.push_back(std::make_unique<DropdownListContainer>(
        bench.parameter(kShape), "Shape", std::vector<std::string>{"SineWave", "Triangle", "SawTooth"},
        std::vector<juce::Colour>{}));
    const juce::Colour colours[] = {Zelora::blue, Zelora::orange, Zelora::green, Zelora::red, Zelora::yellow,
                                    Zelora::mauve};
    auto sheet = TestSupport::makeCanvas(7 * w, h, Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& c = *controls[i];
        const int width = i == controls.size() - 1 ? 2 * w : w;
        c.setBounds(0, 0, width, h);
        c.setMainColor(colours[i]);
        c.attach(bench.tree());
        bench.writeCell(kStereoMeter, 0.8f, 1);
        Bench::tick(c);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(x, 0);
        c.paintEntireComponent(g, true);
        x += width;
    }
    return sheet;
}
} // namespace

TEST(ControlCataloguePictures, TogglesLEDsAndListsAtThreeSizes)
{
    const auto small = firstControlsSheet(295.0f);
    const auto normal = firstControlsSheet(590.0f);
    const auto large = firstControlsSheet(708.0f);
    CommonLookAndFeel::initValues(360.0f, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(360.0f);
    auto all = TestSupport::makeCanvas(large.getWidth(), small.getHeight() + normal.getHeight() + large.getHeight(),
                                       Zelora::background);
    {
        juce::Graphics g(all);
        g.drawImageAt(small, 0, 0);
        g.drawImageAt(normal, 0, small.getHeight());
        g.drawImageAt(large, 0, small.getHeight() + normal.getHeight());
    }
    EXPECT_TRUE(TestSupport::savePicture(all, "toggles-leds-lists"));
}
