// The preset browser's parts: the list model with its rows and icons, the
// category tags and the pack panel.

#include <memory>

#include <gtest/gtest.h>

#include "LookAndFeel/Palette.h"
#include "UI/Overlays/Browser/BrowserListBoxModel.h"
#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/PresetPackInfoView.h"
#include "gui/Overlays/OverlayRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using OverlayTestSupport::pumpMessages;
using TestSupport::countPixels;
using TestSupport::pixelNear;
using TestSupport::render;

// Records every delegate call in order so tests can check what the model passes on. flagWhenTold
// keeps the preset's favourite flag as it was at the moment of the call. That is how
// AStarSetsTheFlagThenTellsTheDelegate shows the flag changes before the delegate hears of it.
struct RecordingModelDelegate : BrowserListBoxModelDelegate
{
    struct Selection
    {
        BrowserListBoxModel* model;
        PresetObject* object;
        int row;
    };
    void onItemSelected(BrowserListBoxModel* model, PresetObject* object, int row) override
    {
        selections.push_back({model, object, row});
    }
    void onPresetFav(Preset* preset) override
    {
        favourites.push_back(preset);
        // Copies the flag now, so a later toggle of preset->favourite leaves this record
        // unchanged.
        flagWhenTold.push_back(preset->favourite);
    }
    std::vector<Selection> selections;
    std::vector<Preset*> favourites;
    std::vector<bool> flagWhenTold;
};

// A pack with presets of its own, outside any preset manager.
struct PackFixture
{
    PresetDirectory all{PackInfo::kAll, {}};
    PresetDirectory user{PackInfo::kUser, {}};
    PresetDirectory favourites{PackInfo::kFavourites, {}};
    PresetDirectory pack{PackInfo::kPack, "DRUMS"};
    // Both presets are built against pack. The pack panel tests expect that directory to report
    // two presets, so these two are what fillPackInfo counts.
    Preset kick{"KICK", &pack, {"DRUMS"}, {"fx"}};
    Preset snare{"SNARE", &pack, {"DRUMS"}, {}};
};

// A fresh fixture per test, so favourite flags and recorded calls set by one test never reach
// another.
class BrowserListBoxModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setDelegate(&delegate);
        // Kick appears twice, at rows 0 and 2. FindsRowsByPointer shows that a lookup returns the
        // first matching row, and RowBackgrounds shows that row 2 takes the even-row shade.
        model.setElements({&f.kick, &f.snare, &f.kick});
    }
    PackFixture f;
    BrowserListBoxModel model;
    RecordingModelDelegate delegate;
};

// Lookup is by pointer identity. A directory that is not in the list and nullptr both give -1
// rather than a row.
TEST_F(BrowserListBoxModelTest, FindsRowsByPointer)
{
    EXPECT_EQ(model.getNumRows(), 3);
    EXPECT_EQ(model.getIndexOfElement(&f.kick), 0);
    EXPECT_EQ(model.getIndexOfElement(&f.snare), 1);
    EXPECT_EQ(model.getIndexOfElement(&f.pack), -1);
    EXPECT_EQ(model.getIndexOfElement(nullptr), -1);
}

// With three rows, -1 and 3 lie outside 0..2 and are dropped before reaching the delegate. Once
// the delegate is cleared, selection and favourite calls reach nothing, and the earlier records
// stay as they were.
TEST_F(BrowserListBoxModelTest, HandsOnSelectedRowsOnly)
{
    model.selectedRowsChanged(-1);
    model.selectedRowsChanged(3);
    EXPECT_TRUE(delegate.selections.empty());
    model.selectedRowsChanged(1);
    ASSERT_EQ(delegate.selections.size(), 1u);
    EXPECT_EQ(delegate.selections[0].model, &model);
    EXPECT_EQ(delegate.selections[0].object, &f.snare);
    EXPECT_EQ(delegate.selections[0].row, 1);

    model.setDelegate(nullptr);
    model.selectedRowsChanged(0);
    model.onPresetFav(&f.kick);
    EXPECT_EQ(delegate.selections.size(), 1u);
    EXPECT_TRUE(delegate.favourites.empty());
}

// Even rows take the background brightened by 0.04 and odd rows by 0.08, whatever the element. A
// selected row is Zelora::blue. Rows outside the list paint nothing, even when flagged selected
// (-1, true).
TEST_F(BrowserListBoxModelTest, RowBackgrounds)
{
    struct Case
    {
        int row;
        bool selected;
        juce::Colour expected;
    };
    for (const auto& c :
         {Case{0, false, Zelora::background.brighter(0.04f)}, Case{1, false, Zelora::background.brighter(0.08f)},
          Case{2, false, Zelora::background.brighter(0.04f)}, Case{1, true, Zelora::blue},
          Case{3, false, juce::Colours::transparentBlack}, Case{-1, true, juce::Colours::transparentBlack}})
    {
        SCOPED_TRACE(c.row);
        // Each case starts from a new transparent canvas, so a colour left by an earlier case
        // cannot satisfy a later check.
        auto image = TestSupport::makeCanvas(100, 20);
        {
            // The Graphics context lives in its own block, so it is destroyed before the image is
            // probed.
            juce::Graphics g(image);
            model.paintListBoxItem(c.row, g, 100, 20, c.selected);
        }
        // Two probes, at the centre and one pixel in from the corner, show the fill covers the row
        // up to the one-pixel margin.
        EXPECT_TRUE(pixelNear(image, 50, 10, c.expected, 1));
        EXPECT_TRUE(pixelNear(image, 1, 1, c.expected, 1));
        // A one-pixel gap around every row.
        EXPECT_TRUE(pixelNear(image, 0, 10, juce::Colours::transparentBlack));
        EXPECT_TRUE(pixelNear(image, 99, 10, juce::Colours::transparentBlack));
    }
}

// Passing nullptr makes refreshComponentForRow create a BrowserListBoxItem, which the caller then
// owns (here the unique_ptr). Passing that item back returns the same object, pointed at the new
// row's element. Row 7 lies beyond the three elements, so it clears the object and hides the star.
TEST_F(BrowserListBoxModelTest, RowComponentsAreReusedAndFollowTheirRow)
{
    std::unique_ptr<juce::Component> row(model.refreshComponentForRow(1, false, nullptr));
    auto* item = dynamic_cast<BrowserListBoxItem*>(row.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->delegate, &model);
    EXPECT_EQ(item->object, &f.snare);
    EXPECT_EQ(item->button->object, &f.snare);

    EXPECT_EQ(model.refreshComponentForRow(0, false, row.get()), row.get());
    EXPECT_EQ(item->object, &f.kick);
    EXPECT_EQ(model.refreshComponentForRow(7, false, row.get()), row.get());
    EXPECT_EQ(item->object, nullptr);
    EXPECT_FALSE(item->button->isVisible());
}

TEST_F(BrowserListBoxModelTest, AStarSetsTheFlagThenTellsTheDelegate)
{
    BrowserListBoxItem item(&model);
    item.setBounds(0, 0, 300, 30);
    item.setObject(&f.kick);
    EXPECT_TRUE(item.button->isEnabled());
    EXPECT_FALSE(item.button->getToggleState());
    // The star is 28x28 at (1,1): the 30-pixel row height less one pixel on each side.
    EXPECT_EQ(item.button->getBounds(), juce::Rectangle<int>(1, 1, 28, 28));

    item.button->triggerClick();
    // Messages are pumped after each click so that any work posted to the message loop has run
    // before the flag is read.
    pumpMessages();
    EXPECT_TRUE(f.kick.favourite);
    item.button->triggerClick();
    pumpMessages();
    EXPECT_FALSE(f.kick.favourite);
    // Two clicks make two callbacks for the same preset, with the flag true on the first and false
    // on the second, so each toggle is written before the delegate call.
    EXPECT_EQ(delegate.favourites, (std::vector<Preset*>{&f.kick, &f.kick}));
    EXPECT_EQ(delegate.flagWhenTold, (std::vector<bool>{true, false}));

    // A favourite shows its flag when its row is filled.
    f.snare.setIsFavorite(true);
    // setObject copies the preset's current favourite flag into the star's toggle state.
    item.setObject(&f.snare);
    EXPECT_TRUE(item.button->getToggleState());
}

// For a directory, the item does not take clicks itself but still lets its children take them, so
// a press on the name reaches the list row. The star is disabled and ignores clicks, so even
// triggerClick produces no favourite callback.
TEST_F(BrowserListBoxModelTest, ADirectoryRowHasNoClickableStar)
{
    BrowserListBoxItem item(&model);
    item.setBounds(0, 0, 300, 30);
    item.setObject(&f.pack);
    bool selfClicks = true, childClicks = false;
    item.getInterceptsMouseClicks(selfClicks, childClicks);
    EXPECT_FALSE(selfClicks); // a click on the name reaches the list row
    EXPECT_TRUE(childClicks);
    EXPECT_FALSE(item.button->isEnabled());
    item.button->getInterceptsMouseClicks(selfClicks, childClicks);
    EXPECT_FALSE(selfClicks);
    item.button->triggerClick();
    pumpMessages();
    EXPECT_TRUE(delegate.favourites.empty());
}

TEST_F(BrowserListBoxModelTest, RowsPaintTheNameBesideTheIcon)
{
    // Drawing is done under a fixed window height of 360 for this test only.
    TestSupport::ScopedWindowHeight size(360.0f);
    BrowserListBoxItem item(&model);
    item.setBounds(0, 0, 300, 30);
    // x 34 leaves the star's 1 + 28 pixels plus a five-pixel gap, and 34 + 266 reaches the row's
    // right edge at 300.
    const juce::Rectangle<int> nameArea(34, 1, 266, 28);

    item.setObject(&f.kick);
    auto image = render(item);
    // More than 20 near-white pixels in the name area show that the preset's name was drawn.
    EXPECT_GT(countPixels(image, nameArea, juce::Colours::white, 30), 20);

    item.setObject(nullptr);
    image = render(item);
    // An item without an object draws nothing: every pixel stays fully transparent.
    EXPECT_EQ(countPixels(image, image.getBounds(), juce::Colours::transparentBlack, 0),
              image.getWidth() * image.getHeight());
}

// Each object is drawn into a 40x40 button. The "all" directory is the only case that draws no
// icon.
TEST_F(BrowserListBoxModelTest, RowIcons)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    f.snare.setIsFavorite(true);
    struct Case
    {
        const char* name;
        PresetObject* object;
        bool centreFilled;
        bool drawsAnything;
    };
    for (const auto& c : {Case{"preset", &f.kick, false, true}, Case{"favourite preset", &f.snare, true, true},
                          Case{"favourites", &f.favourites, true, true}, Case{"all", &f.all, false, false},
                          Case{"user", &f.user, false, true}, Case{"pack", &f.pack, false, true}})
    {
        SCOPED_TRACE(c.name);
        BrowserItemButton button;
        button.setBounds(0, 0, 40, 40);
        button.setObject(c.object);
        const auto image = render(button);
        // Only fully transparent pixels count as clear, so fewer than 1600 clear pixels means the
        // icon drew something.
        const int clear = countPixels(image, image.getBounds(), juce::Colours::transparentBlack, 0);
        EXPECT_EQ(clear < 40 * 40, c.drawsAnything);
        // The centre pixel tells a filled icon from a hollow one. It is checked only for presets
        // and the favourites directory: a favourite preset and that directory are filled, a plain
        // preset is not.
        if (c.object->objectType == PresetObject::kPreset || c.object == &f.favourites)
        {
            EXPECT_EQ(pixelNear(image, 20, 20, juce::Colours::white, 10), c.centreFilled);
        }
    }
}

// Tag names of 8, 10 and 10 letters.
const std::vector<juce::String> kThreeTags{"Straight", "Syncopated", "Polyphonic"};

// At a width of 300, Straight (105.9) and Syncopated (129.4) together take 235.3 and fit on row 0.
// Polyphonic wraps to row 1. Each row is centred: row 0 starts at (300 − 235.3) / 2 ≈ 32.35 and
// row 1 at (300 − 129.4) / 2 = 85.3.
TEST(CategoriesSelectorTest, WrappingRowsAreCentred)
{
    CategoriesSelector selector;
    selector.setCategories(kThreeTags);
    EXPECT_EQ(selector.processButtonPositions(300.0f), 2);
    ASSERT_EQ(selector.rows.size(), 2u);
    ASSERT_EQ(selector.rows[0].size(), 2u);
    ASSERT_EQ(selector.rows[1].size(), 1u);
    EXPECT_NEAR(selector.rows[0][0].width, 105.9f, 0.05f);
    EXPECT_NEAR(selector.rows[0][1].width, 129.4f, 0.05f);
    EXPECT_NEAR(selector.rows[0][0].x, 32.4f, 0.05f);
    EXPECT_NEAR(selector.rows[0][1].x, 32.35f + 105.88f, 0.05f);
    EXPECT_NEAR(selector.rows[1][0].x, 85.3f, 0.05f);
    EXPECT_EQ(selector.rows[1][0].row, 1.0f);

    // Bounds are local to the selector, so its own x of 10 does not shift the buttons. A height of
    // 60 over two rows gives 30 per row. Fractions are truncated: 32.35 → 32, 138.2 → 138 and
    // 105.9 → 105.
    selector.setBounds(10, 0, 300, 60);
    EXPECT_EQ(selector.buttons[0]->getBounds(), juce::Rectangle<int>(32, 0, 105, 30));
    EXPECT_EQ(selector.buttons[1]->getBounds(), juce::Rectangle<int>(138, 0, 129, 30));
    EXPECT_EQ(selector.buttons[2]->getBounds(), juce::Rectangle<int>(85, 30, 129, 30));
}

// With no tags there are zero rows. The eight product tags need four rows at a width of 300.
TEST(CategoriesSelectorTest, RowCounts)
{
    struct Case
    {
        const char* name;
        std::vector<juce::String> categories;
        float width;
        int rows;
    };
    for (const auto& c :
         {Case{"no tags", {}, 300.0f, 0}, Case{"one short tag", {"FX"}, 300.0f, 1},
          Case{"product tags",
               {"Straight", "Syncopated", "Glitchy", "Evolving", "Polyphonic", "FX", "MIDI Trigger", "Template"},
               300.0f,
               4},
          // A first tag at least as wide as the block leaves an empty first row.
          Case{"over-wide first tag", {"abcdefghijklmnopqrstuvwxy"}, 100.0f, 2}})
    {
        SCOPED_TRACE(c.name);
        CategoriesSelector selector;
        selector.setCategories(c.categories);
        // processButtonPositions returns the number of rows and also fills selector.rows.
        EXPECT_EQ(selector.processButtonPositions(c.width), c.rows);
    }
}

// Built with true, the selector puts every tag on one row spanning the full width. Each tag's
// width follows its character count plus one: FX 3, Straight 9, MIDI Trigger 13, 25 in all. At 250
// this gives 30, 90 and 130, and the last tag ends at exactly 250.
TEST(CategoriesSelectorTest, OneRowFillsTheWidthInProportion)
{
    CategoriesSelector selector(true);
    selector.setCategories({"FX", "Straight", "MIDI Trigger"});
    EXPECT_EQ(selector.processButtonPositions(250.0f), 1);
    ASSERT_EQ(selector.rows[0].size(), 3u);
    const auto& tags = selector.rows[0];
    EXPECT_FLOAT_EQ(tags[0].x, 0.0f);
    EXPECT_NEAR(tags[2].x + tags[2].width, 250.0f, 1e-3f);
    EXPECT_NEAR(tags[0].width, 3.0f / 25.0f * 250.0f, 1e-3f);
    EXPECT_NEAR(tags[1].width, 9.0f / 25.0f * 250.0f, 1e-3f);
    EXPECT_NEAR(tags[1].x, tags[0].width, 1e-3f);
}

// Stores each list the selector sends, received by value, in call order.
struct RecordingCategories : CategoriesSelectorDelegate
{
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override { calls.push_back(categories); }
    std::vector<std::vector<juce::String>> calls;
};

// Buttons show upper-case text, while the delegate gets lower-case names in the order they were
// selected. Each click sends the whole current list. A second click on a tag removes it, so
// clicking 2, 0, 1, 1, 2 ends with only "straight".
TEST(CategoriesSelectorTest, TagClicksSendTheWholeLowerCaseList)
{
    CategoriesSelector selector;
    RecordingCategories delegate;
    selector.setDelegate(&delegate);
    selector.setCategories({"Straight", "FX", "MIDI Trigger"});
    EXPECT_EQ(selector.buttons[2]->getButtonText(), "MIDI TRIGGER");

    const auto click = [&](int i) {
        selector.buttons[(size_t)i]->triggerClick();
        pumpMessages();
    };
    click(2);
    click(0);
    click(1);
    click(1); // on and off again: the list is as before
    click(2);
    using List = std::vector<juce::String>;
    EXPECT_EQ(delegate.calls, (std::vector<List>{{"midi trigger"},
                                                 {"midi trigger", "straight"},
                                                 {"midi trigger", "straight", "fx"},
                                                 {"midi trigger", "straight"},
                                                 {"straight"}}));
    EXPECT_EQ(selector.selected, (List{"straight"}));
}

// selectCategories and highlightCategories match lower-case names to the upper-case buttons. They
// set toggles and colours but never notify the delegate, not even after messages are pumped.
TEST(CategoriesSelectorTest, SelectAndHighlightWithoutNotifying)
{
    CategoriesSelector selector;
    RecordingCategories delegate;
    selector.setDelegate(&delegate);
    selector.setCategories({"Straight", "FX", "Glitchy"});
    EXPECT_EQ(selector.buttons[0]->findColour(juce::TextButton::buttonColourId), Zelora::background.brighter(0.04f));
    EXPECT_EQ(selector.buttons[0]->findColour(juce::TextButton::buttonOnColourId), Zelora::blue);

    selector.selectCategories({"glitchy", "straight"});
    EXPECT_TRUE(selector.buttons[0]->getToggleState());
    EXPECT_FALSE(selector.buttons[1]->getToggleState());
    EXPECT_TRUE(selector.buttons[2]->getToggleState());
    // selected keeps the order it was given (glitchy, straight), not the order of the buttons.
    EXPECT_EQ(selector.selected, (std::vector<juce::String>{"glitchy", "straight"}));

    selector.highlightCategories({"fx"});
    // Highlighting gives the matching tag white text and turns the text of every other tag
    // transparent.
    EXPECT_EQ(selector.buttons[0]->findColour(juce::TextButton::textColourOffId), juce::Colours::transparentBlack);
    EXPECT_EQ(selector.buttons[1]->findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    pumpMessages();
    EXPECT_TRUE(delegate.calls.empty());
}

class PresetPackInfoViewTest : public ::testing::Test
{
protected:
    PackFixture f;
    PresetPackInfoView view;
};

// With no image and no web address, fillPackInfo hides both. The count is the two presets built
// against the pack.
TEST_F(PresetPackInfoViewTest, ShowsWhatThePackHas)
{
    f.pack.packInfo.name = "Drums";
    f.pack.packInfo.description = "Hits";
    view.fillPackInfo(&f.pack);
    EXPECT_EQ(view.shownInfo, &f.pack.packInfo);
    EXPECT_FALSE(view.image->isVisible());
    EXPECT_FALSE(view.webButton->isVisible());
    EXPECT_EQ(view.nameLabel->getText(), "Drums");
    EXPECT_EQ(view.countLabel->getText(), "2 presets");
    EXPECT_EQ(view.descriptionLabel->getText(), "Hits");
}

TEST_F(PresetPackInfoViewTest, CountTexts)
{
    PresetDirectory single(PackInfo::kPack, "ONE");
    Preset only("ONLY", &single, {}, {});
    view.fillPackInfo(&single);
    // The count text is not made singular for one preset.
    EXPECT_EQ(view.countLabel->getText(), "1 presets");
    view.fillPackInfo(&f.all);
    // The "all" directory shows no count text.
    EXPECT_EQ(view.countLabel->getText(), "");
}

// The launcher records the command the web button starts, and the test compares it with
// LinkOpener::browserCommand for the same address. Filling in another directory hides both parts
// again, so visibility is set anew on every fillPackInfo call.
TEST_F(PresetPackInfoViewTest, ImageAndWebButtonFollowThePack)
{
    OverlayTestSupport::RecordingLauncher launcher;
    f.pack.image = TestSupport::makeCanvas(8, 8, Zelora::green);
    f.pack.packInfo.webURL = juce::URL("https://example.org/pack");
    view.fillPackInfo(&f.pack);
    EXPECT_TRUE(view.image->isVisible());
    EXPECT_TRUE(view.webButton->isVisible());

    view.webButton->triggerClick();
    pumpMessages();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], LinkOpener::browserCommand("https://example.org/pack"));

    // A directory without an address hides the button.
    view.fillPackInfo(&f.user);
    EXPECT_FALSE(view.webButton->isVisible());
    EXPECT_FALSE(view.image->isVisible());
}

TEST_F(PresetPackInfoViewTest, Layout)
{
    // These figures match the expected bounds: inner width 270 = 300 − 2 × 15. The image x of 18
    // is 15 + 3.672 truncated, and its side of 84 is 91.8 − 2 × 3.672 truncated. The labels start
    // at 106, which is 15 + 91.8 truncated, and their width of 178 is about 270 − 91.8.
    view.setBounds(0, 0, 300, 600);
    // T 60, m 15, inner width 270, s 91.8, p 3.672.
    EXPECT_EQ(view.image->getBounds(), juce::Rectangle<int>(18, 18, 84, 84));
    EXPECT_EQ(view.webButton->getBounds(), juce::Rectangle<int>(86, 86, 15, 15));
    EXPECT_EQ(view.nameLabel->getBounds(), juce::Rectangle<int>(106, 15, 178, 91));
    EXPECT_EQ(view.countLabel->getBounds(), juce::Rectangle<int>(106, 46, 178, 60));
    EXPECT_EQ(view.descriptionLabel->getBounds(), juce::Rectangle<int>(15, 106, 270, 398));
    EXPECT_FLOAT_EQ(view.nameLabel->getFont().getHeight(), 54.0f);
    EXPECT_FLOAT_EQ(view.countLabel->getFont().getHeight(), 36.0f);

    const auto image = render(view);
    // A pixel below the description area shows the view fills its own background.
    EXPECT_TRUE(pixelNear(image, 150, 580, Zelora::background, 1));
}
} // namespace
