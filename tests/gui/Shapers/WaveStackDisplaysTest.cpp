// The wavetable and table waveshaper displays, both drawn from a product's
// table: the wave count read from its cell, which waves the stack shows, the
// flat drawing, what rebuilds the cached paths, the absolute click, and the
// 2D/3D toggle against the product's mode cell.

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;

// Each wave in the product's table holds 400 floats, so wave k starts at offset k * 400.
constexpr int kWaveSize = 400;
// The window is sized to 300 x 240 in every test, so the row arithmetic in stackRow and linesOf
// can use these constants directly.
constexpr int kWidth = 300, kHeight = 240;

// What a product hands the display: its table and cells.
struct Product
{
    // `count` waves, wave k holding the constant value(k).
    void fill(int count, const std::function<float(int)>& value)
    {
        // The count is stored exactly as given, even zero or negative, so the display reads the
        // raw cell. The table still gets at least one wave, so the pointer handed over addresses
        // real data. For example, a count of -3 gives waveCount -3 and a table of 400 zeros filled
        // with value(0).
        waveCount = count;
        table.assign((size_t)std::max(count, 1) * kWaveSize, 0.0f);
        for (int k = 0; k < std::max(count, 1); ++k)
            std::fill_n(table.begin() + k * kWaveSize, kWaveSize, value(k));
        // The raised flag makes the display's next tick rebuild from the table. The rebuild test
        // relies on a table rewrite without this flag leaving the cached path alone.
        dataChanged = true;
    }
    std::vector<float> table;
    int waveCount = 0;
    bool dataChanged = false;
    // True means the stacked (3D) drawing: open() copies its argument here, and the toggle test
    // expects is3D to match it.
    bool mode = true;
    // Only TableKind hands this flag over; the table waveshaper test expects a tick to clear it.
    bool redraw = false;
};

// WavetableKind and TableKind give the typed suite one interface: the container type, how many
// waves its stack shows, its starting mode, how to build it and how to feed it.
struct WavetableKind
{
    using Container = WavetableViewContainer;
    // The number of waves the stack shows when the table holds more, here with seven waves.
    static constexpr size_t maxWaves = 6;
    static constexpr bool startsStacked = true;
    static std::unique_ptr<Container> make(Rig& rig)
    {
        return std::make_unique<Container>(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                           "Table");
    }
    // The display keeps pointers into the Product, so the product must outlive the display.
    static void feed(Container& c, Product& p)
    {
        c.setWavetableData(p.table.data(), &p.waveCount, &p.dataChanged, &p.mode);
    }
};

struct TableKind
{
    using Container = TableWaveshaperViewContainer;
    static constexpr size_t maxWaves = 5;
    static constexpr bool startsStacked = false;
    static std::unique_ptr<Container> make(Rig& rig)
    {
        return std::make_unique<Container>(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                           rig.dspParameter(kTableSymmetry), "Table");
    }
    static void feed(Container& c, Product& p)
    {
        c.setTableData(p.table.data(), &p.waveCount, &p.dataChanged, &p.mode, &p.redraw);
    }
};

// Each test runs once per Kind, on the same pixel checks.
template <typename Kind>
class WaveStackDisplays : public ::testing::Test
{
protected:
    // The display with its window at 300 x 240, fed and ticked once.
    void open(bool stacked)
    {
        // Each call builds a fresh display, so a loop may call open() again and replace the
        // previous one.
        display = Kind::make(rig);
        display->setBounds(0, 0, 400, 330);
        display->attach(rig.tree());
        // The window is sized after attach, so the pixel arithmetic below matches kWidth and
        // kHeight.
        display->window->setBounds(0, 0, kWidth, kHeight);
        product.mode = stacked;
        Kind::feed(*display, product);
        // The tick takes in the product's data and mode before anything is painted.
        tick();
        // Clearing the undo history here means the click test counts only the transactions it
        // makes itself.
        rig.clearUndo();
    }
    void tick() { ControlRig::Rig::tick(*display); }
    juce::Image paint() { return ControlRig::Rig::paint(*display->window); }
    // The window row of value y at depth z in a stack of n.
    static float stackRow(float y, float z, float n) { return (y * -0.38f / n + (z * n + 1) / (n + 2)) * kHeight; }
    // The rows of the centre column where a line is drawn in `colour`
    // (alpha included), one per line, frame excluded.
    static std::vector<int> linesOf(const juce::Image& image, juce::Colour colour)
    {
        // Scans the centre column from row 3 to row 236. Each run of matching pixels is one line,
        // reported at the middle of the run. A run from 10 to 14 ends at y = 15 and gives row (10
        // + 14) / 2 = 12. A run still open at the last row is not reported.
        std::vector<int> rows;
        bool inLine = false;
        int start = 0;
        for (int y = 3; y < kHeight - 3; ++y)
        {
            const bool on = TestSupport::pixelNear(image, kWidth / 2, y, colour, 40);
            if (on && !inLine)
                start = y;
            if (!on && inLine)
                rows.push_back((start + y - 1) / 2);
            inLine = on;
        }
        return rows;
    }
    juce::MouseEvent event(juce::Point<float> at)
    {
        return TestSupport::mouseEvent(*display->window, at, TestSupport::leftButton(), clock.next());
    }

    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    Product product;
    TestSupport::EventClock clock;
    // The display is declared after the product, so it is destroyed first, while the table it
    // points at still exists.
    std::unique_ptr<typename Kind::Container> display;
};

using Kinds = ::testing::Types<WavetableKind, TableKind>;
TYPED_TEST_SUITE(WaveStackDisplays, Kinds);

TYPED_TEST(WaveStackDisplays, ACountOfNoneOrLessIsOneWaveAtMiddleDepth)
{
    // Both counts must read as one wave. Its row is stackRow(0.5, 0.5, 1) = (-0.19 + 1.5 / 3) *
    // 240, about 74.
    for (int count : {0, -3})
    {
        SCOPED_TRACE(count);
        this->product.fill(count, [](int) { return 0.5f; });
        this->open(true);
        EXPECT_EQ(this->display->window->waveCount, 1u);
        EXPECT_EQ(this->display->window->displayedWaves, 1u);
        const auto image = this->paint();
        const auto lines = this->linesOf(image, juce::Colours::white);
        ASSERT_EQ(lines.size(), 1u) << "the current wave over the one-wave stack";
        EXPECT_NEAR(lines[0], this->stackRow(0.5f, 0.5f, 1), 2.0f);
        EXPECT_TRUE(this->linesOf(image, Zelora::blue).empty()) << "the stack lies under it";
    }
}

TYPED_TEST(WaveStackDisplays, TheStackSpreadsItsWavesOverTheTable)
{
    // Wave k of 7 holds k / 6 x 0.5: the value at table position p is p / 2.
    this->product.fill(7, [](int k) { return (float)k / 6.0f * 0.5f; });
    this->open(true);
    // With position 0.3, the current wave's value is 0.15 and its depth is 0.7. For the wavetable,
    // n = 6, so stackRow(0.15, 0.7, 6) = (-0.0095 + 5.2 / 8) * 240, about 154.
    const size_t n = TypeParam::maxWaves;
    EXPECT_EQ(this->display->window->displayedWaves, n);
    this->rig.writeCell(kTablePosition, 0.3f);
    this->tick();
    const auto image = this->paint();
    const auto stack = this->linesOf(image, Zelora::blue);
    ASSERT_EQ(stack.size(), n) << "one line per wave shown";
    for (size_t i = 0; i < n; ++i)
    {
        // Back (top) to front (bottom): positions 1 down to 0.
        const float p = 1.0f - (float)i / (float)(n - 1);
        EXPECT_NEAR(stack[i], this->stackRow(p * 0.5f, 1.0f - p, (float)n), 2.0f) << "position " << p;
    }
    const auto current = this->linesOf(image, juce::Colours::white);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_NEAR(current[0], this->stackRow(0.15f, 0.7f, (float)n), 2.0f) << "the current wave at its own depth";
}

TYPED_TEST(WaveStackDisplays, TheFlatDrawingCentresTheCurrentWave)
{
    // Only the middle of the three waves holds 1.0, so position 0.5 must land exactly on it. The
    // test expects it near row 0.05 * 240 = 12.
    this->product.fill(3, [](int k) { return k == 1 ? 1.0f : 0.0f; });
    this->open(false);
    this->rig.writeCell(kTablePosition, 0.5f); // the middle wave exactly
    this->tick();
    const auto image = this->paint();
    const auto lines = this->linesOf(image, juce::Colours::white);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0], 0.05f * kHeight, 2.0f);
    EXPECT_TRUE(this->linesOf(image, Zelora::blue).empty()) << "no stack";
}

TYPED_TEST(WaveStackDisplays, AHorizontalValueChangeRebuildsFromTheTable)
{
    this->product.fill(2, [](int) { return 0.0f; });
    this->open(false);
    const auto rowOf = [this] {
        const auto lines = this->linesOf(this->paint(), juce::Colours::white);
        return lines.size() == 1 ? lines[0] : -1;
    };
    EXPECT_NEAR(rowOf(), kHeight / 2, 2);

    // The product rewrites its table without flagging it.
    std::fill(this->product.table.begin(), this->product.table.end(), 1.0f);
    // A tick without dataChanged or a parameter change keeps the old path, even though the table
    // now holds 1.0.
    this->tick();
    EXPECT_NEAR(rowOf(), kHeight / 2, 2) << "the cached path stays";
    this->rig.writeCell(kTableHorizontal, 0.7f);
    this->tick();
    EXPECT_NEAR(rowOf(), 0.05f * kHeight, 2) << "rebuilt from the table";
}

TYPED_TEST(WaveStackDisplays, AClickSetsBothParametersWhereTheMouseIsInOneTransaction)
{
    this->product.fill(2, [](int) { return 0.0f; });
    this->open(true);
    auto& window = *this->display->window;
    // The x axis maps onto the horizontal parameter over -100 to 100. The y axis maps onto the
    // position from 100 at the top to 0 at the bottom. For example, (225, 60) gives -100 + 200 *
    // 225 / 300 = 50 and 100 - 100 * 60 / 240 = 75.
    window.mouseDown(this->event({0, 0}));
    EXPECT_FLOAT_EQ(this->rig.value(kTablePosition), 100.0f);
    EXPECT_FLOAT_EQ(this->rig.value(kTableHorizontal), -100.0f);
    window.mouseDrag(this->event({225, 60}));
    EXPECT_NEAR(this->rig.value(kTablePosition), 75.0f, 1e-3f);
    EXPECT_NEAR(this->rig.value(kTableHorizontal), 50.0f, 1e-3f);
    window.mouseDrag(this->event({400, 300})); // outside: clamped by the ranges
    EXPECT_FLOAT_EQ(this->rig.value(kTablePosition), 0.0f);
    EXPECT_FLOAT_EQ(this->rig.value(kTableHorizontal), 100.0f);
    // The state is copied before the undo history is counted; the three moves must come out as a
    // single transaction.
    this->rig.tree().copyState();
    EXPECT_EQ(this->rig.undoManager().getUndoDescriptions().size(), 1);
}

TYPED_TEST(WaveStackDisplays, TheToggleFollowsTheProductsModeCell)
{
    this->product.fill(2, [](int) { return 0.0f; });
    const bool start = TypeParam::startsStacked;
    this->open(start);
    // The same state: no click, the flag untouched.
    EXPECT_FALSE(this->product.dataChanged);
    EXPECT_EQ(this->display->window->is3D, start);

    // The other state: the click runs at once.
    this->product.mode = !start;
    // Feeding the opposite mode flips the toggle at once and raises dataChanged, which the next
    // tick clears.
    TypeParam::feed(*this->display, this->product);
    EXPECT_EQ(this->display->modeButton->getToggleState(), !start);
    EXPECT_EQ(this->display->window->is3D, !start);
    EXPECT_EQ(this->product.mode, !start);
    EXPECT_TRUE(this->product.dataChanged);
    this->tick();
    EXPECT_FALSE(this->product.dataChanged) << "taken by the next tick";

    // A click on the toggle writes the mode back.
    this->display->modeButton->triggerClick();
    // The click on the toggle takes effect through the message loop, so the test runs the loop
    // before checking that the mode was written back.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(this->product.mode, start);
    EXPECT_EQ(this->display->window->is3D, start);
}

TEST(TableWaveshaperDisplay, TheRedrawFlagAloneRebuildsTheCurves)
{
    TestSupport::ScopedWindowHeight size(1080.0f);
    Rig rig;
    Product product;
    product.fill(2, [](int) { return 0.0f; });
    product.mode = false;
    TableWaveshaperViewContainer display(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                         rig.dspParameter(kTableSymmetry), "Table");
    display.attach(rig.tree());
    display.window->setBounds(0, 0, kWidth, kHeight);
    TableKind::feed(display, product);
    ControlRig::Rig::tick(display);
    // The first paint builds the cached curves from the zero table, so the later paint shows
    // whether the redraw flag alone rebuilt them.
    ControlRig::Rig::paint(*display.window);

    std::fill(product.table.begin(), product.table.end(), 1.0f);
    product.redraw = true;
    ControlRig::Rig::tick(display);
    EXPECT_FALSE(product.redraw);
    const auto image = ControlRig::Rig::paint(*display.window);
    EXPECT_TRUE(nearPoint(image, kWidth / 2, 0.05f * kHeight, juce::Colours::white));
    EXPECT_FALSE(nearPoint(image, kWidth / 2, kHeight / 2, juce::Colours::white));
    // A quarter across and 20 rows below the middle, away from the curve, only the flat drawing's
    // grey grid should show.
    const auto grid = image.getPixelAt(kWidth / 4, kHeight / 2 + 20);
    EXPECT_GT(grid.getAlpha(), 100) << "the flat drawing's grid";
    EXPECT_NEAR(grid.getRed(), juce::Colours::grey.getRed(), 4);
}
} // namespace
