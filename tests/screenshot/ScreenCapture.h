#pragma once
// What the programs that check a real window on the display share: the
// display test, Xlib's error handler, mouse events into a window's peer, the
// capture of the whole screen with ImageMagick's "import", colour counting
// and a printed list of checks.
//
// Include it in one source file per program (it brings Xlib's declarations).

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace ScreenCapture
{
constexpr int kSkipped = 77; // the exit code ctest reads as "skipped"

inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

inline int ignoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

// JUCE installs its forgiving X error handler only in its own applications;
// Xlib's default one ends the program on the first protocol error, and
// without a window manager some of the atoms JUCE sets on a new window do
// not exist. Call once a display is known to exist.
inline void tolerateXErrors()
{
    juce::X11Symbols::getInstance()->xSetErrorHandler(ignoreXError);
}

inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

inline juce::File pictureFolder()
{
#ifdef ZELORA_PICTURE_DIR
    return juce::File(ZELORA_PICTURE_DIR);
#else
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("zelora-pictures");
#endif
}

// Pointer events into the peer of a window on the desktop, as the display's
// own events arrive: the framework dispatches them. Each source (the mouse,
// the pen) is pressed and released on its own, so that a key and a wheel can
// be held at once. (The framework has no touch sources on this platform.)
class Pointer
{
public:
    Pointer(juce::Component& w, juce::MouseInputSource::InputSourceType t) : window(w), type(t) {}

    // Positions within the window.
    void move(juce::Point<float> at) { send(at, {}); }
    void press(juce::Point<float> at)
    {
        move(at);
        send(at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    void drag(juce::Point<float> at) { send(at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)); }
    void release(juce::Point<float> at) { send(at, {}); }
    void click(juce::Point<float> at)
    {
        press(at);
        release(at);
    }

private:
    void send(juce::Point<float> at, juce::ModifierKeys buttons)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        juce::ModifierKeys::currentModifiers = buttons;
        time += 1000; // a second apart: no two presses make a double click
        peer->handleMouseEvent(type, at, buttons, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
        pump(10);
    }

    juce::Component& window;
    juce::MouseInputSource::InputSourceType type;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// The whole screen, captured into `file` and read back; an invalid image
// when "import" fails.
inline juce::Image captureScreen(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::ChildProcess import;
    if (!import.start(juce::StringArray{"import", "-window", "root", file.getFullPathName()}))
        return {};
    if (!import.waitForProcessToFinish(30000) || import.getExitCode() != 0)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

inline bool savePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

inline bool near(juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

// The points of `area` whose colour is near `colour`.
inline int countNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += near(image.getPixelAt(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// Prints each check as it is made; failed tells whether any failed.
class Checks
{
public:
    bool expect(bool condition, const juce::String& what)
    {
        std::printf("%s: %s\n", condition ? "ok" : "FAILED", what.toRawUTF8());
        std::fflush(stdout);
        failed = failed || !condition;
        return condition;
    }
    bool failed = false;
};

// The checks made on one capture, held until the capture is the one to
// report.
class Findings
{
public:
    void expect(bool condition, const juce::String& what) { items.emplace_back(condition, what); }
    bool allPassed() const
    {
        for (const auto& item : items)
            if (!item.first)
                return false;
        return true;
    }
    void reportTo(Checks& checks) const
    {
        for (const auto& item : items)
            checks.expect(item.first, item.second);
    }

private:
    std::vector<std::pair<bool, juce::String>> items;
};

// A window paints when the framework's timers fire, which a busy machine may
// hold up: `inspect` (returning the Findings of a fresh capture) runs again,
// with the message loop running in between, until all its checks pass or
// ten seconds have passed. The last Findings are returned.
template <typename Inspect>
Findings inspectUntilShown(Inspect inspect)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    for (;;)
    {
        auto findings = inspect();
        if (findings.allPassed() || juce::Time::getMillisecondCounter() > giveUp)
            return findings;
        pump(250);
    }
}
} // namespace ScreenCapture
