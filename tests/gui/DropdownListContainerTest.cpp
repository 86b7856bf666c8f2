// The dropdown list: its items, what it shows of its host parameter, what a
// choice writes and records, and its colours.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/DropdownListContainer.h"
#include "support/ControlBench.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace ControlBench;

// Each test gets a fresh bench and a list over kShape. bench is declared before list, so it is
// built first and destroyed last; size comes first of all.
class Dropdown : public ::testing::Test
{
protected:
    Dropdown() : list(bench.parameter(kShape), "Shape", {"SineWave", "Triangle", "SawTooth"}, {})
    {
        list.setBounds(0, 0, 120, 60);
        list.attach(bench.tree());
        // The tick makes the list show the parameter's current value. Clearing undo afterwards
        // means hasUndoStep() sees only what a test itself does.
        Bench::tick(list);
        bench.clearUndo();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Bench bench;
    DropdownListContainer list;
};

// Item texts get a space before each inner capital ("SineWave" becomes "Sine Wave"). Ids are the
// index plus one, so the third item has id 3.
TEST_F(Dropdown, ItemsComeFromValueNamesSpacedAtCapitals)
{
    ASSERT_EQ(list.comboBox->getNumItems(), 3);
    EXPECT_EQ(list.comboBox->getItemText(0), "Sine Wave");
    EXPECT_EQ(list.comboBox->getItemId(2), 3);
    EXPECT_EQ(list.valueLabel->getText(), "Sine Wave");

    // A label function wins over value names: one item per integer value.
    DropdownListContainer steps(bench.parameter(kSteps), "", {"ignored"}, {});
    // kSteps yields eight items, "1 STEP" to "8 STEPS", and the value names passed here are not
    // used.
    ASSERT_EQ(steps.comboBox->getNumItems(), 8);
    EXPECT_EQ(steps.comboBox->getItemText(0), "1 STEP");
    EXPECT_EQ(steps.comboBox->getItemText(7), "8 STEPS");
}

// The label keeps its old text until the next tick. The one counted call is the one made while the
// host's value is set, so showing that value must add no call and no undo step.
TEST_F(Dropdown, ShowsHostChangesOnTheNextTickWithoutWritingBack)
{
    HostCalls calls(*bench.processor);
    bench.setValue(kShape, 2.0f);
    bench.clearUndo(); // the host's own change is recorded as the tree flushes it
    EXPECT_EQ(list.valueLabel->getText(), "Sine Wave");
    Bench::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Saw Tooth");
    EXPECT_EQ(list.comboBox->getSelectedId(), 3);
    EXPECT_EQ(calls.count.load(), 1);
    EXPECT_FALSE(bench.hasUndoStep());

    // Both 7, which is past the last index of 2, and NaN leave the label empty.
    list.parameterChanged("Shape", 7.0f); // outside the items: an empty text
    Bench::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "");
    list.parameterChanged("Shape", std::nanf(""));
    Bench::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "");
}

// Selecting id 2 writes the value 1, which is the id minus one.
TEST_F(Dropdown, AChoiceWritesOnceAndTheSameChoiceNothing)
{
    HostCalls calls(*bench.processor);
    list.comboBox->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(bench.value(kShape), 1.0f);
    EXPECT_EQ(calls.count.load(), 1);
    list.comboBox->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(bench.value(kShape), 2.0f);

    ASSERT_TRUE(bench.undo());
    EXPECT_FLOAT_EQ(bench.value(kShape), 1.0f) << "each choice is its own undo step";
    ASSERT_TRUE(bench.undo());
    EXPECT_FLOAT_EQ(bench.value(kShape), 0.0f);

    bench.clearUndo();
    // After the undos the value is 0, but the combo still shows id 3. Without this tick,
    // reselecting the shown id would write 2.
    Bench::tick(list);
    const int before = calls.count.load();
    list.comboBox->setSelectedId(list.comboBox->getSelectedId(), juce::sendNotificationSync);
    list.onDropdownItemSelected();
    EXPECT_EQ(calls.count.load(), before);
    EXPECT_FALSE(bench.hasUndoStep());
}

// The three colours go to the popup's items in order. A grey list shows the main colour at alpha
// 0.4, both in the popup and in the label.
TEST_F(Dropdown, ColoursGoToTheItemsAndTheLook)
{
    list.setColors({Zelora::red, Zelora::green, Zelora::mauve});
    EXPECT_TRUE(list.useColors);
    juce::PopupMenu::MenuItemIterator items(*list.comboBox->getRootMenu());
    std::vector<juce::Colour> colours;
    while (items.next())
        colours.push_back(items.getItem().colour);
    EXPECT_EQ(colours, (std::vector<juce::Colour>{Zelora::red, Zelora::green, Zelora::mauve}));
    EXPECT_EQ(list.comboBox->getNumItems(), 3);

    list.setMainColor(Zelora::yellow);
    EXPECT_EQ(list.comboLookAndFeel.popupColour, Zelora::yellow);
    list.setIsGrey(true);
    EXPECT_EQ(list.comboLookAndFeel.popupColour, Zelora::yellow.withAlpha(0.4f));
    EXPECT_EQ(list.valueLabel->findColour(juce::Label::textColourId), Zelora::yellow.withAlpha(0.4f));

    // An unbound list keeps its colours to itself.
    DropdownListContainer unbound(bench.parameter(kActivity), "", {"A", "B"}, {});
    unbound.setColors({Zelora::red, Zelora::green});
    EXPECT_FALSE(unbound.useColors);
}

// With images the item count stays 3, and the selection still follows the parameter: the value 1
// becomes id 2.
TEST_F(Dropdown, ImagesSetThePopupsImageFont)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(TestSupport::makeCanvas(10, 10, juce::Colours::white));
    list.initWithImages(images);
    EXPECT_TRUE(list.comboLookAndFeel.useImages);
    EXPECT_EQ(list.comboBox->getNumItems(), 3);
    bench.setValue(kShape, 1.0f);
    Bench::tick(list);
    EXPECT_EQ(list.comboBox->getSelectedId(), 2);
}

// Code 16 builds a DropdownListContainer that keeps the given parameter and has no dspParameter.
// Its label still shows the first name after a tick.
TEST(DropdownListContainer, FactoryHandsTheParameterOnAsItIs)
{
    Bench bench;
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> display(builder.build(bench.parameter(kActivity), "", 16, {}, {"A"}, {}));
    auto* list = dynamic_cast<DropdownListContainer*>(display.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parameter, bench.parameter(kActivity));
    EXPECT_EQ(list->dspParameter, nullptr);
    list->attach(bench.tree()); // unbound: nothing to listen to
    Bench::tick(*list);
    EXPECT_EQ(list->valueLabel->getText(), "A");

    // Passing colours to the builder is enough to set useColors on a list over kShape.
    std::unique_ptr<UIContainer> coloured(
        builder.build(bench.parameter(kShape), "", 16, {}, {"A", "B", "C"}, {Zelora::red, Zelora::green, Zelora::blue}));
    EXPECT_TRUE(dynamic_cast<DropdownListContainer*>(coloured.get())->useColors);
}
} // namespace
