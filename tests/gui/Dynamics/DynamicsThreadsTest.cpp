// A worker thread that writes the dynamics displays' kernel cells and
// threshold parameters the way the audio thread and host automation do,
// while the message thread ticks and paints the displays: nothing races (the
// TSan run checks), and each display ends showing the last values.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "support/DynamicsRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;

TEST(DynamicsThreads, CellsAndThresholdsFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    CompressorViewContainer single(rig.uiParameter(kCompressorFeedback), rig.dspParameter(kCompressorThreshold),
                                   rig.dspParameter(kCompressorRatio), "Comp");
    DoubleCompressorViewContainer twoThresholds(rig.uiParameter(kDoublePeak), rig.dspParameter(kUpperThreshold),
                                                rig.dspParameter(kLowerThreshold), "Expander");
    MultibandCompressorContainer bands(rig.uiParameter(kBandLevels), rig.bandList(true), "Bands");
    std::vector<UIContainer*> displays{&single, &twoThresholds, &bands};
    for (auto* d : displays)
    {
        d->setBounds(0, 0, 120, 100);
        d->attach(rig.tree());
    }

    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            // Levels cycle through 0 to -59 dB, so round 125 writes -5 dB to every cell and sets
            // the upper threshold to -2.5 dB.
            const float level = -(float)(i % 60);
            for (int k = 0; k < 5; ++k)
                rig.writeCell(kCompressorFeedback, level, k);
            rig.writeCell(kDoublePeak, level);
            for (int k = 0; k < 6; ++k)
                rig.writeCell(kBandLevels, level, k);
            rig.setValue(kUpperThreshold, level / 2.0f);
            // Round i moves the upper threshold of band i % 3, so all three bands see automation
            // while the timer ticks.
            rig.setValue(bandParameter(i % 3, 1), level / 3.0f);
        }
        // These last writes happen after the loop and before done is set, and they are the values
        // the checks below expect.
        for (int k = 0; k < 6; ++k)
            rig.writeCell(kBandLevels, -12.0f, k);
        for (int k = 0; k < 5; ++k)
            rig.writeCell(kCompressorFeedback, -6.0f, k);
        rig.writeCell(kDoublePeak, -9.0f);
        rig.setValue(kUpperThreshold, -3.0f);
        // Set only after the final writes, so the message thread keeps ticking and painting
        // through every write.
        done = true;
    });
    // Ticking and painting on this thread while the worker writes is the overlap the TSan run
    // checks.
    while (!done)
    {
        for (auto* d : displays)
        {
            ControlRig::Rig::tick(*d);
            ControlRig::Rig::paint(*d);
        }
    }
    audio.join();
    // One more tick after join, so the displays take any values written after the loop's last
    // tick.
    for (auto* d : displays)
        ControlRig::Rig::tick(*d);

    // All five feedback cells ended at -6, so both the threshold and the makeup read -6.
    EXPECT_FLOAT_EQ(single.window->threshold, -6.0f);
    EXPECT_FLOAT_EQ(single.window->makeup, -6.0f);
    EXPECT_FLOAT_EQ(twoThresholds.window->peakLevel, -9.0f);
    EXPECT_FLOAT_EQ(twoThresholds.window->upperThreshold, -3.0f);
    for (auto* band : bands.bands)
    {
        EXPECT_FLOAT_EQ(band->view->markerLevel, -12.0f);
        EXPECT_FLOAT_EQ(band->view->barLevel, -12.0f);
        // The last tick clears each band's repaint flag, so none is left set.
        EXPECT_FALSE(band->needsRepaint.load()) << "taken by the tick";
    }
}
} // namespace
