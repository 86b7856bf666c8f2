// Xlib's declarations are needed only here: they come with JUCE's own X11
// headers, kept out of every other test file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "gui/DispatchWindow.h"

namespace
{
int ignoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

// JUCE installs its forgiving X error handler only in its own applications;
// in a test program Xlib's default handler ends the process on the first
// protocol error. Under Xvfb, with no window manager, some of the atoms JUCE
// sets on a new window do not exist, which is such an error.
void tolerateXErrors()
{
    static const bool installed = [] {
        juce::X11Symbols::getInstance()->xSetErrorHandler(ignoreXError);
        return true;
    }();
    (void)installed;
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace

bool DispatchWindow::hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

DispatchWindow::DispatchWindow(juce::Component& content) : time(juce::Time::currentTimeMillis())
{
    if (hasDisplay())
        tolerateXErrors();
    top.setBounds(20, 20, content.getWidth(), content.getHeight());
    top.addAndMakeVisible(content);
    top.setVisible(true);
    top.addToDesktop(0);
    pump(50); // the window's first messages
    // And its first paint, which comes with the framework's repaint timer: a
    // busy machine may hold that up, so up to ten seconds.
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    while (!top.painted && top.getPeer() != nullptr && juce::Time::getMillisecondCounter() < giveUp)
        pump(10);
}

DispatchWindow::~DispatchWindow()
{
    if (isOpen())
    {
        if (buttonDown)
            release(lastPosition);
        move({-50.0f, -50.0f});
    }
    top.removeFromDesktop();
}

bool DispatchWindow::isOpen()
{
    return top.getPeer() != nullptr;
}

void DispatchWindow::move(juce::Point<float> position)
{
    send(position, {});
}

void DispatchWindow::press(juce::Point<float> position)
{
    move(position);
    buttonDown = true;
    send(position, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
}

void DispatchWindow::drag(juce::Point<float> position)
{
    send(position, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
}

void DispatchWindow::release(juce::Point<float> position)
{
    buttonDown = false;
    send(position, {});
}

void DispatchWindow::click(juce::Point<float> position, juce::ModifierKeys buttons, int gap)
{
    send(position, {}, gap);
    send(position, buttons, 5);
    send(position, {}, 5);
    pump(10);
}

void DispatchWindow::send(juce::Point<float> position, juce::ModifierKeys buttons, int milliseconds)
{
    lastPosition = position;
    juce::ModifierKeys::currentModifiers = buttons;
    time += milliseconds;
    top.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time);
}
