// Opens the editor frame (the product processor, the test design, the
// on-screen keyboard) in a real window on the display, lets its timer run,
// captures the whole screen with ImageMagick's "import" into the picture
// folder and checks the capture: the background fills the window, palette
// colours show in the header band, white keys in the keyboard band. A
// capture taken before the window has painted is taken again.
//
// CI runs it under Xvfb (1920 x 1080 x 24). Without a display it reports
// itself skipped (exit code 77); 0 when the capture passes, 1 otherwise.

// First: it brings Xlib's declarations with JUCE's.
#include "screenshot/ScreenCapture.h"

#include <cstdio>
#include <memory>

#include "ArpProcessor.h"
#include "Editors/MidiEditor.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Performance/PerformanceView.h"
#include "support/EditorTestDesign.h"
#include "support/ScopedTestHome.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using namespace ScreenCapture;

int run()
{
    if (!hasDisplay())
    {
        std::puts("no display: skipped");
        return kSkipped;
    }
    tolerateXErrors();

    TestSupport::ScopedTestHome home;
    std::unique_ptr<ArpProcessor> processor(static_cast<ArpProcessor*>(createPluginFilter()));
    auto editor = std::make_unique<MidiEditor>(*processor, new TestSupport::EditorTestDesign(), new ContainerBuilder());
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    // A note held on the keyboard, as the processor mirrors it.
    editor->performanceView->noteOnMIDI(60, false);
    // The timer runs and the window paints.
    pump(1500);

    const auto window = editor->getScreenBounds();
    const auto file = pictureFolder().getChildFile("editor-xvfb-screenshot.png");
    const auto findings = inspectUntilShown([&] {
        Findings found;
        const auto screen = captureScreen(file);
        found.expect(screen.isValid(), "the screen was captured into " + file.getFullPathName());
        if (!screen.isValid())
            return found;
        std::printf("window %s on a %d x %d screen\n", window.toString().toRawUTF8(), screen.getWidth(),
                    screen.getHeight());
        found.expect(window.getWidth() == 1400 && window.getHeight() == 590, "the window has the design's size");
        // Above the header's items, a band of the background runs across the window.
        const juce::Rectangle<int> top(window.getX(), window.getY() + 1, window.getWidth(), 2);
        found.expect(countNear(screen, top, Zelora::background, 6) >= top.getWidth() * 2 * 95 / 100,
                     "the background fills the window's top band");
        const int hh = editor->header->getHeight();
        const juce::Rectangle<int> headerBand(window.getX(), window.getY(), window.getWidth(), hh);
        found.expect(countNear(screen, headerBand, Zelora::blue, 30) > 50, "blue shows in the header band");
        found.expect(countNear(screen, headerBand, Zelora::white, 12) > 200, "white text shows in the header band");
        const auto keyboard = editor->performanceView->getBounds() + window.getPosition();
        const auto lowKeys = keyboard.withTrimmedTop(keyboard.getHeight() * 3 / 4);
        found.expect(countNear(screen, lowKeys, Zelora::white, 10) > lowKeys.getWidth() * 3,
                     "white keys show in the keyboard band");
        const auto pages = editor->design->pages[static_cast<size_t>(processor->currentPage)]->getBounds()
                           + window.getPosition();
        found.expect(countNear(screen, pages, Zelora::yellow, 30) > 200, "the shown page has its section colour");
        return found;
    });
    Checks checks;
    findings.reportTo(checks);

    editor->removeFromDesktop();
    editor.reset();
    processor.reset();
    return checks.failed ? 1 : 0;
}
} // namespace

int main()
{
    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = run();
    }
    return result;
}
