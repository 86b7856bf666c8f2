// The double filter and the filter display under a worker thread that
// writes their parameters and cells as host automation and the audio thread
// do, while the message thread ticks and paints: listeners only store (the
// TSan run checks), and the next tick shows the last values.

#include <gtest/gtest.h>

#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "support/FilterRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace FilterRig;
using ControlRig::whileTicking;

// Both tests construct the window height first, so it is set before the rig and the displays are
// built and outlives them.
TEST(FilterDisplaysThreads, DoubleFilterValuesAndCellsFromAWorkerShowOnTheNextTick)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    DoubleFilterContainer filters(rig.group(0), rig.group(1), "Filters");
    filters.setDisplayTitle(false);
    filters.setUseMargins(false, false);
    filters.setBounds(0, 0, 440, 240);
    filters.attach(rig.tree());
    // The lambda is the worker from the file's header. It races the ticks with 1500 rounds of
    // changing writes, then ends on the values the checks below expect.
    whileTicking({&filters}, [&rig] {
        for (int i = 0; i < 1500; ++i)
        {
            // Even rounds write filter 1's parameters and odd rounds the parameter four places on.
            // The on switch flips every seven rounds.
            rig.setValue(kFrequency1 + (i % 2) * 4, 100.0f + (float)(i % 50) * 40.0f);
            rig.setValue(kResonance1 + (i % 2) * 4, (float)(i % 13) - 6.0f);
            rig.setValue(kGain1, (float)(i % 9));
            rig.setValue(kOn1 + (i % 2) * 4, (float)((i / 7) % 2));
            rig.writeCell(kFrequency1, 40.0f + (float)(i % 60));
            rig.writeCell(kResonance2, (float)(i % 5));
        }
        rig.setValue(kFrequency1, 1020.0f);
        rig.setValue(kResonance1, 6.0f);
        rig.setValue(kOn1, 1.0f);
        rig.setValue(kOn2, 0.0f);
        rig.writeCell(kFrequency1, noteOf(2000.0f));
    });
    // One tick after the worker has finished must pick up its last writes.
    Rig::tick(filters);
    const auto& view = *filters.view;
    // 1020 Hz and 6 dB on 440 x 240 give 440·log2(1020/12)/11 ≈ 256 across and 240 − (6 + 24)·5 =
    // 90 down.
    EXPECT_EQ(view.handlePositions[0].get(), juce::Point<int>(256, 240 - 30 * 5));
    EXPECT_TRUE(view.handles[0].isOn.load());
    EXPECT_FALSE(view.handles[1].isOn.load());
    EXPECT_FLOAT_EQ(view.lastModulationValues[0], noteOf(2000.0f));
    Rig::paint(filters);
    // The label takes the last cell, 2000 Hz, not the host's 1020 Hz.
    EXPECT_TRUE(view.lowPassLabel->getText().startsWith("2000 Hz"));
    // The last write turned the second filter off, so its handle outline stays empty.
    EXPECT_TRUE(view.highPassHandlePath.isEmpty());
}

TEST(FilterDisplaysThreads, FilterFollowsAWorkerOnTheNextTick)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    FilterContainer filter(rig.dspParameter(kFrequency1), rig.dspParameter(kResonance1), "Filter");
    filter.setBounds(0, 0, 200, 160);
    filter.attach(rig.tree());
    whileTicking({&filter}, [&rig] {
        for (int i = 0; i < 1500; ++i)
        {
            rig.setValue(kFrequency1, 50.0f + (float)(i % 100) * 100.0f);
            rig.setValue(kResonance1, (float)(i % 20) - 10.0f);
            rig.writeCell(kFrequency1, (float)(i % 120));
        }
        rig.setValue(kFrequency1, 1000.0f);
        rig.setValue(kResonance1, 3.0f);
        rig.writeCell(kFrequency1, 60.0f);
    });
    Rig::tick(filter);
    Rig::paint(filter);
    // The label shows the host values from the last write, not the 60 in the cell.
    EXPECT_EQ(filter.view->descriptionLabel->getText(), "F: 1000Hz / Q: 3.00dB");
    EXPECT_FLOAT_EQ(filter.view->lastModulationValues[0], 60.0f);
}
} // namespace
