// The dropdown list: its items, what it shows of its host parameter, what a
// choice writes and records, and its colours.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// The colour of every item of the pop-up, in order (headers left out).
std::vector<juce::Colour> itemColours(DropdownListContainer& list)
{
    // Walks the combo box's root menu in the order the pop-up shows it and skips section headers,
    // so the result holds one colour per selectable item and can be compared directly with the
    // list given to setColors.
    juce::PopupMenu::MenuItemIterator items(*list.comboBox->getRootMenu());
    std::vector<juce::Colour> colours;
    while (items.next())
        if (!items.getItem().isSectionHeader)
            colours.push_back(items.getItem().colour);
    return colours;
}

// The pop-up's lines: "[header]" or "id:text".
std::vector<std::string> menuLines(DropdownListContainer& list)
{
    juce::PopupMenu::MenuItemIterator items(*list.comboBox->getRootMenu());
    std::vector<std::string> lines;
    while (items.next())
    {
        const auto& item = items.getItem();
        // Headers become "[Arp]" and items "2:Rate", so one vector shows both the grouping and the
        // ids, which keep counting across groups.
        lines.push_back(
            (item.isSectionHeader ? "[" + item.text + "]" : juce::String(item.itemID) + ":" + item.text).toStdString());
    }
    return lines;
}

// Keeps every delegate call with its list, index and title, so a test can check how many reports
// were made, in what order, and what each one carried.
class RecordingListDelegate : public DropdownListContainerDelegate
{
public:
    void onDropdownListItemSelected(DropdownListContainer* list, int index, std::string title) override
    {
        calls.push_back({list, index, title});
    }
    struct Call
    {
        DropdownListContainer* list;
        int index;
        std::string title;
    };
    std::vector<Call> calls;
};

class Dropdown : public ::testing::Test
{
protected:
    // Builds a three-item list on kShape with no colours, attaches it and ticks once so the label
    // shows the starting value. It then clears undo so that setup is never counted as a step.
    Dropdown() : list(rig.parameter(kShape), "Shape", {"SineWave", "Triangle", "SawTooth"}, {})
    {
        list.setBounds(0, 0, 120, 60);
        list.attach(rig.tree());
        Rig::tick(list);
        rig.clearUndo();
    }

    // Declared first, so it is constructed before the rig and list and destroyed after them,
    // because members are built in declaration order.
    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    // Declared after the rig, so it is destroyed before the rig whose parameter it holds.
    DropdownListContainer list;
};

TEST_F(Dropdown, ItemsComeFromValueNamesSpacedAtCapitals)
{
    // Value names become titles with a space before each inner capital, so "SineWave" shows as
    // "Sine Wave". Ids are one-based, so index 2 has id 3.
    ASSERT_EQ(list.comboBox->getNumItems(), 3);
    EXPECT_EQ(list.comboBox->getItemText(0), "Sine Wave");
    EXPECT_EQ(list.comboBox->getItemId(2), 3);
    EXPECT_EQ(list.valueLabel->getText(), "Sine Wave");

    // A label function wins over value names: one item per integer value.
    DropdownListContainer steps(rig.parameter(kSteps), "", {"ignored"}, {});
    // kSteps has a label function, so the names list is ignored and there is one item per integer
    // value, from "1 STEP" to "8 STEPS".
    ASSERT_EQ(steps.comboBox->getNumItems(), 8);
    EXPECT_EQ(steps.comboBox->getItemText(0), "1 STEP");
    EXPECT_EQ(steps.comboBox->getItemText(7), "8 STEPS");
}

TEST_F(Dropdown, ShowsHostChangesOnTheNextTickWithoutWritingBack)
{
    HostCalls calls(*rig.processor);
    // The label keeps the old text until the tick. The count of 1 is the host's own write, so
    // showing the value sends nothing back and records no undo step.
    rig.setValue(kShape, 2.0f);
    rig.clearUndo(); // the host's own change is recorded as the tree flushes it
    EXPECT_EQ(list.valueLabel->getText(), "Sine Wave");
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Saw Tooth");
    EXPECT_EQ(list.comboBox->getSelectedId(), 3);
    EXPECT_EQ(calls.count.load(), 1);
    EXPECT_FALSE(rig.hasUndoStep());

    // Value 7 is past the three items, and NaN matches no item, so both leave the label empty
    // instead of keeping a stale title.
    list.parameterChanged("Shape", 7.0f); // outside the items: an empty text
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "");
    list.parameterChanged("Shape", std::nanf(""));
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "");
}

TEST_F(Dropdown, AChoiceWritesOnceAndTheSameChoiceNothing)
{
    HostCalls calls(*rig.processor);
    // Id 2 writes value 1, because an item's id is its index plus one and the index is the value
    // here.
    list.comboBox->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    EXPECT_EQ(calls.count.load(), 1);
    list.comboBox->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f);

    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f) << "each choice is its own undo step";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);

    // The tick makes the list know the current value. Selecting the same id again, or calling the
    // handler directly, must then neither notify the host nor record undo.
    rig.clearUndo();
    Rig::tick(list);
    const int before = calls.count.load();
    list.comboBox->setSelectedId(list.comboBox->getSelectedId(), juce::sendNotificationSync);
    list.onDropdownItemSelected();
    EXPECT_EQ(calls.count.load(), before);
    EXPECT_FALSE(rig.hasUndoStep());
}

TEST_F(Dropdown, ColoursGoToTheItemsAndTheLook)
{
    // Colours go to items in order and switch useColors on, while item ids stay 1 to 3.
    list.setColors({Zelora::red, Zelora::green, Zelora::mauve});
    EXPECT_TRUE(list.useColors);
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::red, Zelora::green, Zelora::mauve}));
    EXPECT_EQ(list.comboBox->getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.comboBox->getItemId(i), i + 1) << "item " << i;

    list.setMainColor(Zelora::yellow);
    EXPECT_EQ(list.comboLookAndFeel.popupColour, Zelora::yellow);
    // Greying applies alpha 0.4 to the pop-up colour, the label text and both arrows, but leaves
    // the per-item colours unchanged.
    list.setIsGrey(true);
    EXPECT_EQ(list.comboLookAndFeel.popupColour, Zelora::yellow.withAlpha(0.4f));
    EXPECT_EQ(list.valueLabel->findColour(juce::Label::textColourId), Zelora::yellow.withAlpha(0.4f));
    EXPECT_EQ(list.previousButton->color, Zelora::yellow.withAlpha(0.4f));
    EXPECT_EQ(list.nextButton->color, Zelora::yellow.withAlpha(0.4f));
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::red, Zelora::green, Zelora::mauve}))
        << "the items keep their colours when greyed";

    // A missing colour is the main colour; after forceUseMainColor colour
    // lists are refused.
    list.setColors({Zelora::red});
    // A one-colour list fills the two missing items with the current main colour, yellow. After
    // forceUseMainColor, colour lists are refused and every item takes the main colour, tracking
    // later setMainColor calls.
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::red, Zelora::yellow, Zelora::yellow}));
    list.forceUseMainColor();
    list.setColors({Zelora::red, Zelora::green, Zelora::mauve});
    EXPECT_FALSE(list.useColors);
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::yellow, Zelora::yellow, Zelora::yellow}));
    list.setMainColor(Zelora::blue); // items in the main colour follow it
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::blue, Zelora::blue, Zelora::blue}));
}

TEST_F(Dropdown, ImagesSetThePopupsImageFont)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(TestSupport::makeCanvas(10, 10, juce::Colours::white));
    // Three images, one per item, switch the look and feel to images, yet selection still follows
    // the value: value 1 selects id 2.
    list.initWithImages(images);
    EXPECT_TRUE(list.comboLookAndFeel.useImages);
    EXPECT_EQ(list.comboBox->getNumItems(), 3);
    rig.setValue(kShape, 1.0f);
    Rig::tick(list);
    EXPECT_EQ(list.comboBox->getSelectedId(), 2);
}

// Each row gives a parameter and optional names, the expected item count, the first and last
// titles, and a value with the text it should show once ticked.
TEST(DropdownListContainer, TitlesFromTheLabelFunctionOrSpacedValueNames)
{
    Rig rig;
    struct Case
    {
        int parameter;
        std::vector<std::string> names;
        int count;
        const char* first;
        const char* last;
        float value;       // a value of the parameter ...
        const char* shown; // ... and the text it shows
    };
    // kNote lists 128 notes, so value 60 shows "C4". The kShape row shows that a lowercase start
    // stays lowercase, giving "low And High", because spaces go only before inner capitals.
    const Case cases[] = {
        {kNote, {}, 128, "C-1", "G9", 60.0f, "C4"},
        {kSteps, {}, 8, "1 STEP", "8 STEPS", 4.0f, "4 STEPS"},
        {kShape, {"TriggerSyncRate", "Free", "lowAndHigh"}, 3, "Trigger Sync Rate", "low And High", 1.0f, "Free"},
    };
    for (const auto& c : cases)
    {
        // Each case builds a fresh list on the shared rig. The items are checked before attach
        // because they come from the parameter and names alone.
        DropdownListContainer list(rig.parameter(c.parameter), "", c.names, {});
        ASSERT_EQ(list.comboBox->getNumItems(), c.count);
        EXPECT_EQ(list.comboBox->getItemText(0), c.first);
        EXPECT_EQ(list.comboBox->getItemText(c.count - 1), c.last);
        list.attach(rig.tree());
        rig.setValue(c.parameter, c.value);
        Rig::tick(list);
        EXPECT_EQ(list.valueLabel->getText(), c.shown);
    }

    // Item i of a labelled range stands for minimum + i.
    DropdownListContainer steps(rig.parameter(kSteps), "", {}, {});
    steps.attach(rig.tree());
    // Id 1 is index 0, and kSteps starts at 1, so the value written is 1 + 0 = 1.
    steps.comboBox->setSelectedId(1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(rig.value(kSteps), 1.0f);
}

TEST_F(Dropdown, ArrowsStepRoundTheItemsAndJoinTheOpenUndoStep)
{
    // triggerClick delivers the click through the message loop, so the loop is pumped before the
    // value is read.
    list.nextButton->triggerClick();
    Rig::pump(5);
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Triangle");
    // From value 1, next gives 2 and then wraps to 0. Previous from 0 then wraps to 2.
    list.onNextClick();
    list.onNextClick(); // from the last item to the first
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);
    list.onPreviousClick(); // from the first to the last
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f);
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Saw Tooth");

    // The arrows open no undo step of their own: after a choice in the
    // pop-up, one undo reverts the choice and the arrows after it.
    rig.clearUndo();
    // The pop-up choice opens one undo step and the arrow's write joins it. A single undo
    // therefore goes from 1 back to 2 and leaves nothing more to undo.
    list.comboBox->setSelectedId(1, juce::sendNotificationSync); // 2 -> 0, one step
    list.onNextClick();                                          // 0 -> 1
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f) << "back to before the choice";
    EXPECT_FALSE(rig.undoManager().canUndo());
    rig.clearUndo();

    // A list without items has nowhere to go.
    DropdownListContainer empty(rig.parameter(kShape), "", {}, {});
    empty.attach(rig.tree());
    empty.onNextClick();
    empty.onPreviousClick();
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f);
}

TEST_F(Dropdown, LayoutWithAndWithoutArrows)
{
    list.setBounds(0, 0, 200, 80);
    // The arrow width a is the smallest of 50, 18 line widths and 0.8 of the height under the
    // title. With a line width of 2, for example, 18 × 2 = 36, so a is 36 unless 0.8h is smaller.
    const float lw = CommonLookAndFeel::getLineWidth();
    const float m = 2.0f * lw;
    const float t = list.getLabelHeight();
    const float h = 80.0f - t;
    const float a = std::min({50.0f, 18.0f * lw, 0.8f * h});
    // The previous arrow sits one margin from the left, the next arrow sits flush right, and the
    // label fills the gap with a margin on each side. The combo box spans the whole width under
    // the title.
    EXPECT_EQ(list.previousButton->getBounds(), juce::Rectangle<int>((int)m, (int)t, (int)a, (int)h));
    EXPECT_EQ(list.nextButton->getBounds(), juce::Rectangle<int>((int)(200.0f - a), (int)t, (int)a, (int)h));
    EXPECT_EQ(list.valueLabel->getBounds(),
              juce::Rectangle<int>((int)(m + a), (int)t, (int)(200.0f - 2.0f * a - 2.0f * m), (int)(h - m)));
    EXPECT_EQ(list.comboBox->getBounds(), juce::Rectangle<int>(0, (int)t, 200, (int)h));

    // With the arrows hidden, the label grows to the full width less two margins.
    list.useArrows(false);
    EXPECT_FALSE(list.previousButton->isVisible());
    EXPECT_FALSE(list.nextButton->isVisible());
    EXPECT_EQ(list.valueLabel->getBounds(),
              juce::Rectangle<int>((int)m, (int)t, (int)(200.0f - 2.0f * m), (int)(h - m)));
}

TEST(DropdownListContainer, ArrowsPointOutwardsAndTakeTheGreyAlpha)
{
    TestSupport::ScopedWindowHeight size(720.0f);
    Rig rig;
    DropdownListContainer list(rig.parameter(kShape), "Shape", {"SineWave", "Triangle", "SawTooth"}, {});
    list.setMainColor(Zelora::orange);
    list.setBounds(0, 0, 260, 110);
    list.attach(rig.tree());
    Rig::tick(list);
    // Each arrow is a square of its width less 10, centred vertically.
    const auto box = [](const CustomArrowButton& b) {
        const float s = (float)b.getWidth() - 10.0f;
        return juce::Rectangle<float>((float)b.getX() + 5.0f, (float)b.getY() + ((float)b.getHeight() - s) / 2.0f, s,
                                      s);
    };
    const auto previous = box(*list.previousButton);
    const auto next = box(*list.nextButton);
    // Maps fractions of an arrow box to a pixel position, for example 0.5, 0.5 is its centre.
    const auto near = [](juce::Rectangle<float> b, float fx, float fy) {
        return juce::Point<float>(b.getX() + fx * b.getWidth(), b.getY() + fy * b.getHeight());
    };
    const auto image = Rig::paint(list);
    TestSupport::savePicture(image, "dropdown");
    // "previous" has its point on the left and its base on the right ...
    EXPECT_TRUE(TestSupport::pixelNear(image, near(previous, 0.9f, 0.15f), Zelora::orange, 12));
    EXPECT_TRUE(TestSupport::pixelNear(image, near(previous, 0.25f, 0.5f), Zelora::orange, 12));
    EXPECT_FALSE(TestSupport::pixelNear(image, near(previous, 0.1f, 0.15f), Zelora::orange, 40));
    // ... "next" the other way round.
    EXPECT_TRUE(TestSupport::pixelNear(image, near(next, 0.1f, 0.15f), Zelora::orange, 12));
    EXPECT_TRUE(TestSupport::pixelNear(image, near(next, 0.75f, 0.5f), Zelora::orange, 12));
    EXPECT_FALSE(TestSupport::pixelNear(image, near(next, 0.9f, 0.15f), Zelora::orange, 40));

    // Greyed, the arrows show through: 0.4 over their own shadow.
    list.setIsGrey(true);
    const auto grey = Rig::paint(list);
    TestSupport::savePicture(grey, "dropdown-grey");
    // Greyed, a point inside the arrow must be partly transparent. Its alpha can exceed 0.4
    // because the arrow is drawn over its shadow, hence the range of 0.35 to 0.75.
    const auto inside = grey.getPixelAt(juce::roundToInt(near(previous, 0.7f, 0.5f).x),
                                        juce::roundToInt(near(previous, 0.7f, 0.5f).y));
    EXPECT_GT(inside.getFloatAlpha(), 0.35f);
    EXPECT_LT(inside.getFloatAlpha(), 0.75f);
}

TEST(DropdownListContainer, AnUnboundListReportsToItsDelegate)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    // kActivity has no dsp side, so the list is driven by setIndex and reports choices instead of
    // writing a value.
    DropdownListContainer list(rig.parameter(kActivity), "", {"Alpha", "Beta", "Gamma"}, {});
    list.setBounds(0, 0, 120, 60);
    list.attach(rig.tree());
    list.setIndex(1);
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Beta");
    EXPECT_EQ(list.comboBox->getSelectedId(), 2);

    // Without a delegate the index moves and nothing is told.
    list.onNextClick();
    EXPECT_EQ(list.index.latest(), 2);

    RecordingListDelegate delegate;
    list.delegate = &delegate;
    // From index 2 the next arrow wraps to 0, reported as "Alpha". The combo choice of id 2 is
    // then reported as index 1, "Beta".
    list.onNextClick(); // wraps
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Alpha");
    list.comboBox->setSelectedId(2, juce::sendNotificationSync);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0].list, &list);
    EXPECT_EQ(delegate.calls[0].index, 0);
    EXPECT_EQ(delegate.calls[0].title, "Alpha");
    EXPECT_EQ(delegate.calls[1].index, 1);
    EXPECT_EQ(delegate.calls[1].title, "Beta");
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "Beta");
}

TEST(DropdownListContainer, TitlesPlainGroupedOrMixed)
{
    Rig rig;
    DropdownListContainer list(rig.parameter(kActivity), "", {"Old"}, {});
    list.setMainColor(Zelora::green);

    // Plain titles get ids 1 and 2 in order.
    list.setTitles(std::vector<std::string>{"One", "Two"});
    EXPECT_EQ(menuLines(list), (std::vector<std::string>{"1:One", "2:Two"}));

    // std::map orders its keys, so "Arp" comes before "Lfo". The titles field keeps only the
    // items, without headers.
    list.setTitles(std::map<std::string, std::vector<std::string>>{{"Lfo", {"Rate", "Depth"}}, {"Arp", {"Gate"}}});
    EXPECT_EQ(menuLines(list), (std::vector<std::string>{"[Arp]", "1:Gate", "[Lfo]", "2:Rate", "3:Depth"}));
    EXPECT_EQ(list.titles, juce::StringArray("Gate", "Rate", "Depth"));

    // Items flagged true become headers, which take no id and no colour, so only two colours
    // remain, both in the main colour.
    list.setTitles(std::vector<DropdownListContainer::DropdownItem>{{"Notes", true}, {"C", false}, {"D", false}});
    EXPECT_EQ(menuLines(list), (std::vector<std::string>{"[Notes]", "1:C", "2:D"}));
    EXPECT_EQ(itemColours(list), (std::vector<juce::Colour>{Zelora::green, Zelora::green}));
    list.setIndex(1);
    Rig::tick(list);
    EXPECT_EQ(list.valueLabel->getText(), "D");
}

TEST(DropdownListContainer, FactoryHandsTheParameterOnAsItIs)
{
    Rig rig;
    ContainerBuilder builder;
    // The builder returns a DropdownListContainer here. Its parameter is the one passed in, and it
    // has no dsp parameter.
    std::unique_ptr<UIContainer> display(builder.build(rig.parameter(kActivity), "", 16, {}, {"A"}, {}));
    auto* list = dynamic_cast<DropdownListContainer*>(display.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parameter, rig.parameter(kActivity));
    EXPECT_EQ(list->dspParameter, nullptr);
    list->attach(rig.tree()); // unbound: nothing to listen to
    Rig::tick(*list);
    EXPECT_EQ(list->valueLabel->getText(), "A");

    // Passing a non-empty colour list through the builder turns useColors on.
    std::unique_ptr<UIContainer> coloured(builder.build(rig.parameter(kShape), "", 16, {}, {"A", "B", "C"},
                                                        {Zelora::red, Zelora::green, Zelora::blue}));
    EXPECT_TRUE(dynamic_cast<DropdownListContainer*>(coloured.get())->useColors);
}
} // namespace
