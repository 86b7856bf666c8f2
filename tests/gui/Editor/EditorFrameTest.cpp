// The editor frame over the real processor and a test design: layout of
// header, page selector, pages, keyboard and overlays; the window size on
// displays of different widths and its limits; re-opening; controls in their
// sections and the colours of destination lists; right clicks; groups; the
// timer; two editors at different sizes; closing; an open that fails;
// pictures of every page.

#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "UI/Performance/PerformanceView.h"
#include "gui/Editor/EditorRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"

namespace
{
using namespace ArpParameterIndex;
using EditorRig::Rig;
using TestSupport::pixelNear;
using TestSupport::render;
using Rect = juce::Rectangle<int>;

TEST(EditorFrame, HeaderSelectorPagesKeyboardAndOverlaysShareTheWindow)
{
    // 1400 x 590: header 35/360, selector 25/360 and keyboard 50/360 of the
    // height (57.36, 40.97 and 81.94 pixels).
    struct Case
    {
        int pages;
        bool selector;
        Rect page;
    };
    const Case cases[] = {
        {1, false, {0, 57, 1400, 450}},
        {2, true, {0, 98, 1400, 409}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pages);
        Rig rig;
        auto& editor = rig.open(c.pages);
        ASSERT_EQ(editor.getBounds(), Rect(0, 0, 1400, 590));

        EXPECT_EQ(editor.header->getBounds(), Rect(0, 0, 1400, 57));
        EXPECT_EQ(editor.header->getParentComponent(), &editor);
        EXPECT_EQ(editor.pageSelector->isVisible() && editor.pageSelector->getParentComponent() == &editor, c.selector);
        if (c.selector)
        {
            EXPECT_EQ(editor.pageSelector->getBounds(), Rect(0, 57, 1400, 40));
            ASSERT_EQ(editor.pageSelector->tabs.size(), 2u);
            EXPECT_EQ(editor.pageSelector->tabs[1]->getButtonText(), "ARPEGGIATOR");
        }
        for (auto* page : editor.design->pages)
            EXPECT_EQ(page->getBounds(), c.page);
        EXPECT_EQ(editor.performanceView->getBounds(), Rect(0, 508, 1400, 81));

        // The overlays cover selector and pages, neither header nor keyboard;
        // later ones lie above earlier ones, and all start hidden.
        auto& overlays = *editor.header->overlays;
        const std::vector<juce::Component*> stack{editor.controlEditorOverlay, overlays.presetBrowser,
                                                  overlays.alertOverlay, overlays.aboutOverlay};
        int previous = -1;
        for (auto* overlay : stack)
        {
            EXPECT_EQ(overlay->getBounds(), Rect(0, 57, 1400, 451));
            EXPECT_FALSE(overlay->isVisible());
            const int z = editor.getIndexOfChildComponent(overlay);
            EXPECT_GT(z, previous);
            previous = z;
        }
        // The product opens on its second page; a design with one page
        // opens on its first.
        const int shown = c.pages - 1;
        EXPECT_EQ(rig.processor->currentPage, shown);
        for (int i = 0; i < c.pages; ++i)
            EXPECT_EQ(editor.design->pages[static_cast<size_t>(i)]->isVisible(), i == shown) << i;
    }
}

TEST(EditorFrame, WindowOpensAtEightTenthsOfTheDisplayWithinTheLimits)
{
    struct Case
    {
        const char* name;
        std::optional<float> display;
        int width, height;
        float initialHeight;
    };
    const Case cases[] = {
        {"NarrowDisplay", 1000.0f, 800, 337, 800.0f * 590.0f / 1400.0f},
        {"WideDisplay", 2560.0f, 1400, 590, 590.0f},
        {"NoDisplay", std::nullopt, 1400, 590, 590.0f},
        // 0.8 x 800 = 640 is under the smallest window: the limits hold.
        {"TinyDisplay", 800.0f, 700, 295, 295.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig(c.display);
        auto& editor = rig.open();
        EXPECT_EQ(editor.getWidth(), c.width);
        EXPECT_EQ(editor.getHeight(), c.height);
        EXPECT_TRUE(rig.processor->editorSizeKnown);
        EXPECT_FLOAT_EQ(rig.processor->editorWidth, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(rig.processor->editorHeight, static_cast<float>(c.height));
        // The size model starts from the height the window opened with, untruncated.
        EXPECT_FLOAT_EQ(CommonLookAndFeel::initialWindowHeight, c.initialHeight);

        auto* limits = editor.getConstrainer();
        ASSERT_NE(limits, nullptr);
        EXPECT_EQ(limits->getMinimumWidth(), 700);
        EXPECT_EQ(limits->getMinimumHeight(), 295);
        EXPECT_EQ(limits->getMaximumWidth(), 1680);
        EXPECT_EQ(limits->getMaximumHeight(), 708);
        EXPECT_NEAR(limits->getFixedAspectRatio(), 1400.0 / 590.0, 1e-3);
        // Only the corner resizes: the host may not on its own.
        EXPECT_FALSE(editor.isResizable());
    }
}

TEST(EditorFrame, ResizingKeepsTheAspectWithinTheLimitsAndIsRemembered)
{
    Rig rig;
    auto& editor = rig.open();

    editor.setBoundsConstrained({0, 0, 4000, 4000});
    EXPECT_EQ(editor.getBounds(), Rect(0, 0, 1680, 708));
    editor.setBoundsConstrained({0, 0, 10, 10});
    EXPECT_EQ(editor.getBounds(), Rect(0, 0, 700, 295));

    editor.setBoundsConstrained({0, 0, 1050, 443});
    EXPECT_NEAR(static_cast<double>(editor.getWidth()) / editor.getHeight(), 1400.0 / 590.0, 0.01);
    EXPECT_FLOAT_EQ(rig.processor->editorWidth, static_cast<float>(editor.getWidth()));
    EXPECT_FLOAT_EQ(rig.processor->editorHeight, static_cast<float>(editor.getHeight()));

    // Everything follows the new height.
    const float hh = 35.0f / 360.0f * static_cast<float>(editor.getHeight());
    EXPECT_EQ(editor.header->getHeight(), static_cast<int>(hh));
    EXPECT_NEAR(editor.performanceView->getBottom(), editor.getHeight(), 1);
}

TEST(EditorFrame, ReopeningRestoresTheLastSizeAndPage)
{
    Rig rig;
    {
        auto& editor = rig.open();
        editor.setSize(1000, 421);
        editor.pageSelector->tabs[1]->triggerClick();
        EditorRig::pump();
        EXPECT_EQ(rig.processor->currentPage, 1);
        EXPECT_FALSE(editor.design->pages[0]->isVisible());
        EXPECT_TRUE(editor.design->pages[1]->isVisible());
        rig.close();
    }
    auto& editor = rig.open();
    EXPECT_EQ(editor.getBounds(), Rect(0, 0, 1000, 421));
    EXPECT_FALSE(editor.design->pages[0]->isVisible());
    EXPECT_TRUE(editor.design->pages[1]->isVisible());
    EXPECT_TRUE(editor.pageSelector->tabs[1]->getToggleState());
    EXPECT_FALSE(editor.pageSelector->tabs[0]->getToggleState());

    // An index that names no page hides every page.
    editor.onPageSelected(5);
    EXPECT_FALSE(editor.design->pages[0]->isVisible());
    EXPECT_FALSE(editor.design->pages[1]->isVisible());
    EXPECT_EQ(rig.processor->currentPage, 5);
}

TEST(EditorFrame, ControlsStandInTheirSectionsInTheSectionColour)
{
    Rig rig;
    auto& editor = rig.open();
    auto& design = rig.design();

    // One control per parameter with settings that build one; none for a
    // code the builder does not know, none without settings.
    for (int index : {kLfo1Smooth, kLfo1FreeRate, kLfo1SyncRate, kLfo1Destination1, kLfo1Amount1, kLfo1State,
                      kLfo1Meter, kLfo2Smooth, kLfo2Destination1, kLfo2Amount1, kLfo2State, kLfo2Meter, kGate, kChance,
                      kOctaveRange, kSynthState, kSynthVolume})
    {
        SCOPED_TRACE(index);
        ASSERT_EQ(editor.containers.count(index), 1u);
        auto* control = editor.containers.at(index);
        EXPECT_EQ(control->delegate, &editor);
        EXPECT_EQ(control->connectors, (std::vector<bool>{false, false}));
    }
    EXPECT_EQ(editor.containers.count(kPattern), 0u);
    EXPECT_EQ(editor.containers.count(kPlayMode), 0u);
    EXPECT_EQ(editor.containers.size(), 17u);

    // Placed in the first section that lists them, coloured like it.
    struct Placement
    {
        int index;
        Section* section;
        juce::Colour colour;
    };
    const Placement placements[] = {
        {kLfo1Smooth, design.lfo1, Zelora::blue},         {kLfo1Amount1, design.lfo1, Zelora::blue},
        {kLfo2Destination1, design.lfo2, Zelora::orange}, {kGate, design.arp, Zelora::yellow},
        {kSynthVolume, design.synth, Zelora::green},
    };
    for (const auto& p : placements)
    {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(editor.containers.at(p.index)->getParentComponent(), p.section);
        EXPECT_EQ(editor.containers.at(p.index)->getMainColor(), p.colour);
        EXPECT_EQ(design.uiSettings[p.index].sectionColor, p.colour);
    }
    // The state button and the LED stand in the title strip.
    EXPECT_EQ(design.lfo1->stateButton, editor.containers.at(kLfo1State));
    EXPECT_EQ(design.lfo1->led, editor.containers.at(kLfo1Meter));
    // The alternative of a slot starts hidden... and the mutable group
    // shows the control of the current sync mode (0: free rate).
    EXPECT_TRUE(editor.containers.at(kLfo1FreeRate)->isVisible());
    EXPECT_FALSE(editor.containers.at(kLfo1SyncRate)->isVisible());
    // Parameters without a control keep black.
    EXPECT_EQ(design.uiSettings[kPlayMode].sectionColor, juce::Colours::black);
}

TEST(EditorFrame, DestinationListsShowEachEntryInItsSectionColour)
{
    Rig rig;
    auto& editor = rig.open();
    auto* list = dynamic_cast<DropdownListContainer*>(editor.containers.at(kLfo2Destination1));
    ASSERT_NE(list, nullptr);
    auto* parameter = rig.processor->getKernel()->getParameters()->getDSPParameter(kLfo2Destination1);
    const auto& destinations = parameter->destinationGroup->destinations;
    ASSERT_TRUE(list->useColors);
    ASSERT_EQ(list->colors.size(), destinations.size());

    const auto colourOf = [&](const std::string& name) {
        for (size_t i = 0; i < destinations.size(); ++i)
            if (destinations[i].name == name)
                return list->colors[i];
        ADD_FAILURE() << name << " is no destination";
        return juce::Colour();
    };
    EXPECT_EQ(colourOf("None"), Zelora::background);
    EXPECT_EQ(colourOf("Gate"), Zelora::yellow);     // on the other page
    EXPECT_EQ(colourOf("Lfo1Smooth"), Zelora::blue); // in LFO 1
    EXPECT_EQ(colourOf("Chance"), Zelora::yellow);
    EXPECT_EQ(colourOf("PlayMode"), juce::Colours::black); // no control
    // The menu holds one item per destination, ids from 1.
    EXPECT_EQ(list->comboBox->getNumItems(), static_cast<int>(destinations.size()));
    EXPECT_EQ(list->comboBox->getItemId(0), 1);
}

TEST(EditorFrame, RightClickOpensTheControlEditorForTreeParametersOnly)
{
    Rig rig;
    auto& editor = rig.open();
    TestSupport::EventClock clock;
    const auto rightPress = [&](int index) {
        auto* control = editor.containers.at(index);
        control->mouseDown(TestSupport::mouseEvent(*control, {5.0f, 5.0f}, TestSupport::rightButton(), clock.next()));
    };

    // The LED stands for a display-only parameter: nothing to edit.
    rightPress(kLfo1Meter);
    EXPECT_FALSE(editor.controlEditorOverlay->isVisible());
    editor.onRightClickOnControl({ControlParameter("NOTHING", nullptr)});
    EXPECT_FALSE(editor.controlEditorOverlay->isVisible());

    rightPress(kGate);
    ASSERT_TRUE(editor.controlEditorOverlay->isVisible());
    ASSERT_EQ(editor.controlEditorOverlay->items.size(), 1u);
    EXPECT_EQ(editor.controlEditorOverlay->items[0].hostParameter, rig.processor->hostParameter(kGate));
    TestSupport::savePicture(render(editor), "editor-control-editor");
    EXPECT_GT(editor.getIndexOfChildComponent(editor.controlEditorOverlay),
              editor.getIndexOfChildComponent(editor.header->overlays->aboutOverlay))
        << "brought to the front";

    // Rows are made only for entries that have a tree parameter.
    auto* list = rig.processor->getKernel()->getParameters();
    editor.onRightClickOnControl({ControlParameter("A", nullptr),
                                  ControlParameter("CHANCE", list->getDSPParameter(kChance))});
    ASSERT_EQ(editor.controlEditorOverlay->items.size(), 1u);
    EXPECT_EQ(editor.controlEditorOverlay->items[0].hostParameter, rig.processor->hostParameter(kChance));
}

TEST(EditorFrame, GroupsFollowParameterChanges)
{
    Rig rig;
    auto& editor = rig.open();
    auto& c = editor.containers;

    // LFO 1 starts off: its section's controls are grey, the state button not.
    EXPECT_TRUE(c.at(kLfo1Smooth)->isGrey);
    EXPECT_TRUE(c.at(kLfo1SyncRate)->isGrey);
    EXPECT_FALSE(c.at(kLfo1State)->isGrey);
    // The synthesiser starts on; Gate is grey unless the fixed velocity is on.
    EXPECT_FALSE(c.at(kSynthVolume)->isGrey);
    EXPECT_TRUE(c.at(kGate)->isGrey);

    rig.set(kLfo1State, 1.0f);
    rig.set(kSynthState, 0.0f);
    rig.set(kUseFixedVelocity, 1.0f);
    rig.set(kLfo1SyncMode, 1.0f);
    EXPECT_TRUE(c.at(kLfo1Smooth)->isGrey) << "applied on the tick";
    rig.tick();
    EXPECT_FALSE(c.at(kLfo1Smooth)->isGrey);
    EXPECT_TRUE(c.at(kSynthVolume)->isGrey);
    EXPECT_FALSE(c.at(kGate)->isGrey);
    EXPECT_FALSE(c.at(kLfo1FreeRate)->isVisible());
    EXPECT_TRUE(c.at(kLfo1SyncRate)->isVisible());
}

// A product editor overrides parameterChanged and sees every change: those
// made while it is open at once, those made before the first tick (host
// automation while it is being built) at that tick, as current values.
TEST(EditorFrame, AnOverrideOfParameterChangedMissesNoChange)
{
    class ProductEditor : public MidiEditor
    {
    public:
        using MidiEditor::MidiEditor;
        ~ProductEditor() override { closeParameterDispatch(); }
        void parameterChanged(const juce::String& id, float value) override
        {
            Editor::parameterChanged(id, value);
            if (processor->idMatchesParameter(id, kChance))
                chance.store(value);
        }
        std::atomic<float> chance{-1.0f};
    };

    Rig rig;
    ProductEditor editor(*rig.processor, new TestSupport::EditorTestDesign(), new ContainerBuilder());
    std::thread([&] { rig.set(kChance, 40.0f); }).join();
    EXPECT_FLOAT_EQ(editor.chance.load(), -1.0f) << "no virtual call before the editor is whole";
    editor.timerCallback();
    EXPECT_FLOAT_EQ(editor.chance.load(), 40.0f);

    std::thread([&] { rig.set(kChance, 55.0f); }).join();
    EXPECT_FLOAT_EQ(editor.chance.load(), 55.0f);
    // Nothing is announced again on later ticks.
    editor.chance.store(-1.0f);
    editor.timerCallback();
    EXPECT_FLOAT_EQ(editor.chance.load(), -1.0f);
}

TEST(EditorFrame, TimerCopiesOnlineTextsUndoStateAndListChanges)
{
    Rig rig;
    auto& editor = rig.open();
    auto& header = *editor.header;
    rig.tick();
    EXPECT_FALSE(header.undoButton->isEnabled());
    EXPECT_FALSE(header.redoButton->isEnabled());

    // The tree takes parameter values over on its own timer, or when its
    // state is copied.
    const auto flush = [&] { rig.processor->getTreeState().copyState(); };
    editor.onRandomize();
    flush();
    rig.tick();
    EXPECT_TRUE(header.undoButton->isEnabled());
    editor.onUndo();
    flush();
    rig.tick();
    EXPECT_TRUE(header.redoButton->isEnabled());
    editor.onRedo();
    flush();
    rig.tick();
    EXPECT_FALSE(header.redoButton->isEnabled());

    // The texts the processor has (none without a network answer) reach the header.
    EXPECT_EQ(header.latestVersion, rig.processor->getLatestVersion());
    EXPECT_EQ(header.helpUrl, rig.processor->getHelpUrl());

    // A changed preset list is taken over on the next tick, once.
    header.presetBrowser->setPresets({});
    rig.processor->getPresetManager()->presetsListChanged = true;
    rig.tick();
    EXPECT_FALSE(rig.processor->getPresetManager()->presetsListChanged.load());
    EXPECT_GT(header.presetBrowser->presetsModel->getNumRows(), 0);
}

TEST(EditorFrame, TwoEditorsKeepTheirOwnScale)
{
    Rig big;
    Rig small;
    auto& a = big.open();
    auto& b = small.open();
    a.setSize(1400, 590);
    const auto before = render(a);
    b.setSize(700, 295); // the size model now holds B's height
    const auto after = render(a);
    EXPECT_TRUE(TestSupport::sameImage(before, after)) << "A paints at its own height";
}

TEST(EditorFrame, ClosingLetsGoOfKernelKeyboardAndDesign)
{
    Rig rig;
    auto* kernel = rig.processor->getKernel();
    kernel->editorOpen = false;
    auto& editor = rig.open();
    EXPECT_TRUE(kernel->editorOpen.load());
    EXPECT_EQ(rig.processor->getDelegate(), editor.performanceView);
    EXPECT_EQ(rig.designsDeleted, 0);

    rig.close();
    EXPECT_FALSE(kernel->editorOpen.load());
    EXPECT_EQ(rig.processor->getDelegate(), nullptr);
    EXPECT_EQ(rig.designsDeleted, 1);
    // Changes after closing reach nobody.
    rig.set(kLfo1State, 1.0f);
}

// A ready-made control that counts its deletions.
class CountedControl : public UIContainer
{
public:
    explicit CountedControl(int& count) : UIContainer("COUNTED"), deletions(count) {}
    ~CountedControl() override { ++deletions; }
    void attach(juce::AudioProcessorValueTreeState&) override {}

private:
    int& deletions;
};

// A pad without its Y axis makes the builder throw halfway through the
// parameters, after the LFO rows were built and listened to and before the
// synthesiser's. The exception still leaves the editor's construction (as
// it leaves createEditor), but nothing of the editor stays behind.
TEST(EditorFrame, AnOpenThatFailsLeavesNothingBehind)
{
    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display{1920.0f};
    ProcessorRig::Host host;
    auto& processor = *host.processor;
    auto* kernel = processor.getKernel();
    kernel->editorOpen = false;

    int designsDeleted = 0;
    int controlsDeleted = 0;
    auto* design = new TestSupport::EditorTestDesign(2, &designsDeleted);
    design->shortenRow(kXAxis1);
    // Ready-made controls: one taken before the short row, one never reached.
    design->settings[kResetMode].customContainer = new CountedControl(controlsDeleted);
    design->settings[kSynthDelayMix].customContainer = new CountedControl(controlsDeleted);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    EXPECT_THROW(editor.reset(new MidiEditor(processor, design, new ContainerBuilder())), std::out_of_range);
    EXPECT_TRUE(editor == nullptr);
    EXPECT_FALSE(kernel->editorOpen.load());
    EXPECT_EQ(designsDeleted, 1);
    EXPECT_EQ(controlsDeleted, 2);
    EXPECT_EQ(processor.getDelegate(), nullptr);

    // Later changes reach nobody (AddressSanitizer sees any call into the
    // freed editor): parameters before the short row, the row itself and
    // one after it, from this thread and from another.
    host.set(kGate, 40.0f);
    host.set(kLfo1State, 1.0f);
    host.set(kXAxis1, 0.7f);
    host.set(kSynthVolume, 0.5f);
    std::thread([&] {
        host.set(kChance, 30.0f);
        host.set(kLfo2Smooth, 0.25f);
    }).join();

    EXPECT_FLOAT_EQ(processor.getParameterValue(kChance), 30.0f);

    // The processor keeps playing (every step, not by chance).
    host.set(kChance, 100.0f);
    host.noteOn(0, 60);
    host.runTo(24000, 512);
    EXPECT_FALSE(host.noteOns().empty());

    // A sound design opens over the same processor and follows the host.
    int soundDeleted = 0;
    {
        MidiEditor sound(processor, new TestSupport::EditorTestDesign(2, &soundDeleted), new ContainerBuilder());
        EXPECT_TRUE(kernel->editorOpen.load());
        EXPECT_EQ(sound.containers.count(kXAxis1), 0u);
        sound.timerCallback();
        EXPECT_FALSE(sound.containers.at(kLfo1Smooth)->isGrey) << "LFO 1 was switched on";
        host.set(kLfo1State, 0.0f);
        sound.timerCallback();
        EXPECT_TRUE(sound.containers.at(kLfo1Smooth)->isGrey);
    }
    EXPECT_FALSE(kernel->editorOpen.load());
    EXPECT_EQ(soundDeleted, 1);
    host.set(kGate, 60.0f);
}

TEST(EditorFrame, PicturesOfEveryPageAtThreeSizes)
{
    Rig rig;
    auto& editor = rig.open();
    rig.set(kLfo1State, 1.0f);
    rig.tick();
    struct Size
    {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"default", 1400, 590}, {"smallest", 700, 295}, {"largest", 1680, 708}};
    for (const auto& size : sizes)
    {
        editor.setSize(size.width, size.height);
        for (int page = 0; page < 2; ++page)
        {
            SCOPED_TRACE(juce::String(size.name) + " page " + juce::String(page));
            editor.pageSelector->tabs[static_cast<size_t>(page)]->triggerClick();
            EditorRig::pump();
            rig.tick();
            const auto image = render(editor);
            TestSupport::savePicture(image, "editor-frame-page" + juce::String(page + 1) + "-" + size.name);

            const float r = static_cast<float>(size.height) / 590.0f;
            // The background between header items; a white key low in the keyboard band.
            EXPECT_TRUE(pixelNear(image, juce::roundToInt(size.width * 0.25f), juce::roundToInt(2 * r),
                                  Zelora::background));
            const auto* keyboard = editor.performanceView->keyboard;
            const auto keyArea = keyboard->getBounds() + editor.performanceView->getPosition();
            bool whiteKey = false;
            for (int x = keyArea.getX(); x < keyArea.getRight() && !whiteKey; ++x)
                whiteKey = pixelNear(image, x, keyArea.getBottom() - juce::roundToInt(4 * r), Zelora::white, 10);
            EXPECT_TRUE(whiteKey);
        }
    }
}
} // namespace
