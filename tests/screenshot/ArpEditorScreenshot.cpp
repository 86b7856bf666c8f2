// Opens the product editor the way a host does (ArpProcessor::createEditor
// over the real processor) in a real window on the display, while an audio
// thread plays a held chord on a rolling transport, so that meters, LEDs,
// the pattern ring and the sequencer's playhead move. Clicks each page tab,
// lets the timer run, captures the screen with ImageMagick's "import" and
// saves one PNG per page in the picture folder, checking each capture: the
// page is not blank, every section shows its colour where it stands, the
// keyboard shows its white keys, and no two pages look the same. A capture
// taken before the page has painted is taken again.
//
// Then it holds an on-screen key with the mouse and bends the pitch wheel
// with a second pointer, and closes the editor while both are held: the
// audio thread's next blocks must end the note and centre the bend.
//
// CI runs it under Xvfb (1920 x 1080 x 24). Without a display it reports
// itself skipped (exit code 77); 0 when every check passes, 1 otherwise.

#include "screenshot/ScreenCapture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ArpDSPKernel.h"
#include "ArpEditor.h"
#include "ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/Performance/KeyboardView.h"
#include "UI/Performance/PerformanceView.h"
#include "UI/Performance/WheelView.h"
#include "UI/Section.h"
#include "plugin/ProcessorRig.h"
#include "support/ScopedTestHome.h"

namespace
{
using namespace ScreenCapture;
using namespace ArpParameterIndex;

constexpr int kScreenKey = 72; // held on screen; not a note of the chord

// The host's audio thread: one block of 512 frames about every 10 ms. It
// also notes, where only it may look, whether the kernel ever held the
// on-screen key and ever had the pitch wheel bent.
class AudioThread
{
public:
    explicit AudioThread(ProcessorRig::Host& h) : host(h)
    {
        thread = std::thread([this] {
            auto& kernel = host.kernel();
            while (running.load())
            {
                host.block(512);
                if (kernel.notes.heldPitches.contains(kScreenKey))
                    sawKeyHeld.store(true);
                if (kernel.pitchBend > 0.2f)
                    sawBend.store(true);
                blocks.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
            }
        });
    }
    ~AudioThread() { stop(); }

    void stop()
    {
        running.store(false);
        if (thread.joinable())
            thread.join();
    }
    // Returns once `count` more blocks have run.
    void waitForBlocks(int count)
    {
        const int target = blocks.load() + count;
        while (blocks.load() < target)
            pump(5);
    }

    std::atomic<bool> sawKeyHeld{false};
    std::atomic<bool> sawBend{false};

private:
    ProcessorRig::Host& host;
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};

juce::Rectangle<int> within(juce::Component& component, juce::Component& window)
{
    return component.getScreenBounds() - window.getScreenPosition();
}

int differingPixels(const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < std::min(a.getWidth(), b.getWidth()); ++x)
            count += near(a.getPixelAt(x, y), b.getPixelAt(x, y), 4) ? 0 : 1;
    return count;
}

void checkPages(ArpEditor& editor, Checks& checks)
{
    auto& pages = editor.design->pages;
    const auto window = editor.getScreenBounds();
    std::vector<juce::Image> pageAreas;
    Pointer mouse(editor, juce::MouseInputSource::InputSourceType::mouse);

    for (size_t i = 0; i < pages.size(); ++i)
    {
        Page& page = *pages[i];
        const juce::String name(page.name);
        mouse.click(within(*editor.pageSelector->tabs[i], editor).getCentre().toFloat());
        pump(250); // about fifteen ticks
        checks.expect(page.isVisible(), name + ": its tab shows it");

        const auto file = pictureFolder().getChildFile("arp-editor-xvfb-" + name + ".png");
        juce::Image shot;
        const auto findings = inspectUntilShown([&] {
            Findings found;
            shot = {};
            const auto screen = captureScreen(file);
            found.expect(screen.isValid(), name + ": the screen was captured");
            if (!screen.isValid())
                return found;
            shot = screen.getClippedImage(window).createCopy();

            const auto area = within(page, editor);
            const int total = area.getWidth() * area.getHeight();
            const int drawn = total - countNear(shot, area, Zelora::background, 6);
            found.expect(drawn * 100 > total * 10, name + ": " + juce::String(drawn * 100 / juce::jmax(1, total))
                                                       + " % of the page differs from the background");
            for (const auto& entry : page.sections)
            {
                Section& section = *entry.section;
                const int coloured = countNear(shot, within(section, editor), section.color, 30);
                found.expect(coloured > 150, name + " / " + juce::String(section.title)
                                                 + ": its colour shows where it stands (" + juce::String(coloured)
                                                 + " pixels)");
            }
            const auto keyboard = within(*editor.performanceView, editor);
            const auto lowKeys = keyboard.withTrimmedTop(keyboard.getHeight() * 3 / 4);
            found.expect(countNear(shot, lowKeys, Zelora::white, 10) > lowKeys.getWidth() * 3,
                         name + ": the keyboard shows its white keys");
            return found;
        });
        findings.reportTo(checks);
        if (!shot.isValid())
            continue;
        savePng(shot, file);
        std::printf("%s: %s\n", name.toRawUTF8(), file.getFullPathName().toRawUTF8());
        pageAreas.push_back(shot.getClippedImage(within(page, editor)).createCopy());
    }

    for (size_t a = 0; a < pageAreas.size(); ++a)
        for (size_t b = a + 1; b < pageAreas.size(); ++b)
        {
            const int differing = differingPixels(pageAreas[a], pageAreas[b]);
            checks.expect(differing > pageAreas[a].getWidth() * pageAreas[a].getHeight() / 50,
                          juce::String(pages[a]->name) + " and " + juce::String(pages[b]->name) + " differ ("
                              + juce::String(differing) + " pixels)");
        }
}

int run()
{
    if (!hasDisplay())
    {
        std::puts("no display: skipped");
        return kSkipped;
    }
    tolerateXErrors();

    TestSupport::ScopedTestHome home;
    Checks checks;
    ProcessorRig::Host host;
    // Everything that moves on screen on: both LFOs, the motion sequencer
    // and a rhythm pattern.
    for (int state : {kLfo1State, kLfo2State, kSequencerState})
        host.set(state, 1.0f);
    host.set(kPattern, 9.0f);
    for (int note : {60, 64, 67})
        host.noteOn(0, note);
    AudioThread audio(host);

    std::unique_ptr<juce::AudioProcessorEditor> opened(host.processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<ArpEditor*>(opened.get());
    if (!checks.expect(editor != nullptr, "the processor opens the product editor"))
        return 1;
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    pump(1000);
    checks.expect(editor->getWidth() == 1400 && editor->getHeight() == 590, "the window has the design's size");

    checkPages(*editor, checks);

    // A key held with the mouse and the pitch wheel bent with a pen, both
    // still held when the editor closes.
    Pointer mouse(*editor, juce::MouseInputSource::InputSourceType::mouse);
    Pointer pen(*editor, juce::MouseInputSource::InputSourceType::pen);
    auto& key = *editor->performanceView->keyboard->keys[kScreenKey];
    const auto keyArea = within(key, *editor);
    mouse.press({keyArea.getCentreX() * 1.0f, keyArea.getY() + keyArea.getHeight() * 0.85f});
    const auto wheel = within(*editor->performanceView->pitchWheel, *editor);
    pen.press(wheel.getCentre().toFloat());
    for (float f = 0.45f; f >= 0.05f; f -= 0.1f)
        pen.drag({(float)wheel.getCentreX(), wheel.getY() + wheel.getHeight() * f});
    audio.waitForBlocks(4);
    checks.expect(key.isInputOn.load(), "the key is held");
    checks.expect(editor->performanceView->pitchWheel->slider->getValue() > 0.9, "the pitch wheel is held up");
    checks.expect(audio.sawKeyHeld.load(), "the key held on screen reached the kernel");
    checks.expect(audio.sawBend.load(), "the bent pitch wheel reached the kernel");

    editor->removeFromDesktop();
    opened.reset();
    juce::ModifierKeys::currentModifiers = {};
    audio.waitForBlocks(4);
    audio.stop();
    auto& kernel = host.kernel();
    checks.expect(!kernel.notes.heldPitches.contains(kScreenKey), "closing ended the note of the held key");
    checks.expect(kernel.pitchBend == 0.0f, "closing centred the pitch wheel");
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
