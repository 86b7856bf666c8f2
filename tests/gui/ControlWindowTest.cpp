// Presses through a real window: the route from the window's peer, through
// the widget under the pointer, to the container. Needs a display (CI runs
// these under a virtual one); without one they are skipped.

#include <cstdlib>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "support/ControlBench.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace ControlBench;

// A bare X server (no window manager) lacks the window-manager atoms that
// JUCE's windows set properties with, and an unknown atom ends the process.
// They are interned here, before JUCE opens the display; the connection
// stays open so that the server keeps them.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return;
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*)(const char*);
        using InternAtom = unsigned long (*)(void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return;
        void* connection = openDisplay(nullptr);
        if (connection == nullptr)
            return;
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                 "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                                 "_NET_WM_STATE_HIDDEN"})
            internAtom(connection, name, 0);
    }
};
const WindowManagerAtoms windowManagerAtoms;

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0'
           && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// A plain top-level window holding one control.
class ControlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display";
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();
    }

    juce::ComponentPeer& open(juce::Component& control)
    {
        window = std::make_unique<juce::Component>();
        window->setBounds(100, 100, control.getWidth(), control.getHeight());
        window->addAndMakeVisible(control);
        window->addToDesktop(0);
        window->setVisible(true);
        Bench::pump(50);
        return *window->getPeer();
    }

    // One press and release at `at` (window coordinates) with `buttons`.
    void click(juce::ComponentPeer& peer, juce::Point<float> at, juce::ModifierKeys buttons)
    {
        const auto now = juce::Time::currentTimeMillis();
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              now + 1);
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              now + 2);
        Bench::pump(20);
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Bench bench;
    RecordingDelegate delegate;
    std::unique_ptr<juce::Component> window;
};

TEST_F(ControlWindow, ARightClickOnAKnobReachesItsContainerOnceAndMovesNothing)
{
    KnobContainer knob(bench.dspParameter(kLevel), "Level");
    knob.setBounds(0, 0, 80, 100);
    knob.attach(bench.tree());
    knob.delegate = &delegate;
    auto& peer = open(knob);
    bench.clearUndo();

    const auto centre = knob.slider->getBounds().getCentre().toFloat();
    ASSERT_EQ(knob.getComponentAt(centre.toInt()), knob.slider) << "the press lands on the slider";
    click(peer, centre, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "LEVEL");
    EXPECT_FLOAT_EQ(bench.value(kLevel), 0.5f);
    EXPECT_FALSE(bench.hasUndoStep());

    // A left click reaches no delegate.
    click(peer, centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(delegate.calls.size(), 1u);
    knob.removeFromDesktop();
}

TEST_F(ControlWindow, AClickOnAToggleFlipsItAsOneUndoStep)
{
    OnOffContainer toggle(bench.dspParameter(kActive), "Active", {});
    toggle.setBounds(0, 0, 80, 60);
    toggle.attach(bench.tree());
    toggle.delegate = &delegate;
    auto& peer = open(toggle);
    bench.clearUndo();

    const auto centre = toggle.button->getBounds().getCentre().toFloat();
    click(peer, centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kActive), 1.0f);
    click(peer, centre, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kActive), 1.0f) << "a right click does not toggle";
    EXPECT_EQ(delegate.calls.size(), 1u);
    ASSERT_TRUE(bench.undo());
    EXPECT_FLOAT_EQ(bench.value(kActive), 0.0f);
}

TEST_F(ControlWindow, ARadioButtonClickedWithTheMouseWritesItsValueOnce)
{
    RadioContainer radio(bench.dspParameter(kShape), "Shape", {"Sine", "Triangle", "Saw"});
    radio.setBounds(0, 0, 90, 120);
    radio.attach(bench.tree());
    radio.delegate = &delegate;
    Bench::tick(radio);
    auto& peer = open(radio);
    bench.clearUndo();

    // Selecting button 1 turns button 0 off, which clicks it too: one write
    // reaches the host.
    HostCalls calls(*bench.processor);
    const auto second = radio.buttons[1]->getBounds().getCentre().toFloat();
    click(peer, second, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kShape), 1.0f);
    EXPECT_EQ(calls.count.load(), 1);
    Bench::tick(radio);
    EXPECT_TRUE(radio.buttons[1]->getToggleState());

    click(peer, second, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(calls.count.load(), 1) << "the selected button writes nothing";

    const auto third = radio.buttons[2]->getBounds().getCentre().toFloat();
    click(peer, third, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kShape), 1.0f) << "a right click selects nothing";
    EXPECT_FALSE(radio.buttons[2]->getToggleState());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "SHAPE");

    ASSERT_TRUE(bench.undo());
    EXPECT_FLOAT_EQ(bench.value(kShape), 0.0f);
}

TEST_F(ControlWindow, AListsArrowsTakeLeftClicksOnly)
{
    DropdownListContainer list(bench.parameter(kShape), "Shape", {"Sine", "Triangle", "Saw"}, {});
    list.setBounds(0, 0, 160, 80);
    list.attach(bench.tree());
    list.delegate = nullptr;
    list.UIContainer::delegate = &delegate;
    Bench::tick(list);
    auto& peer = open(list);

    const auto next = list.nextButton->getBounds().getCentre().toFloat();
    click(peer, next, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kShape), 0.0f);
    EXPECT_EQ(delegate.calls.size(), 1u);
    click(peer, next, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(bench.value(kShape), 1.0f);
}
} // namespace
