// Entry point of the GUI tests: JUCE's GUI subsystem (message manager,
// fonts, look-and-feels) lives for the whole run. No window is opened:
// everything paints into software images, so no display is needed.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
