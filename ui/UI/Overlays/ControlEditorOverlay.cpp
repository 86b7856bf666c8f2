#include "UI/Overlays/ControlEditorOverlay.h"

#include "LookAndFeel/Palette.h"

ControlEditorOverlay::ControlEditorOverlay(juce::AudioProcessorValueTreeState* tree)
{
    for (int i = 0; i < 2; ++i)
    {
        auto* row = new ControlEditorParameter(tree);
        row->delegate = this;
        rows.push_back(row);
        addChildComponent(row);
    }
}

ControlEditorOverlay::~ControlEditorOverlay()
{
    for (auto* row : rows)
        delete row;
}

void ControlEditorOverlay::setControls(std::vector<EditableParameter> list)
{
    // The overlay has two rows: a control that hands more shows its first two.
    if (list.size() > rows.size())
        list.erase(list.begin() + (std::ptrdiff_t)rows.size(), list.end());
    items = std::move(list);
    for (size_t i = items.size(); i-- > 0;)
    {
        rows[i]->setControl(items[i]);
        rows[i]->setVisible(true);
    }
    for (size_t i = items.size(); i < rows.size(); ++i)
        rows[i]->setVisible(false);
    resized();
}

void ControlEditorOverlay::onConfirm()
{
    setVisible(false);
}

void ControlEditorOverlay::paint(juce::Graphics& g)
{
    if (contentArea.isEmpty())
        return;
    g.setColour(Zelora::blue.darker(2.0f));
    g.fillRoundedRectangle(contentArea.toFloat(), 0.015f * (float)contentArea.getHeight());
}

void ControlEditorOverlay::resized()
{
    // The editor lays every overlay out at every resize, long before the
    // first right click: without entries there is nothing to divide.
    const int n = static_cast<int>(items.size());
    if (n == 0)
    {
        contentArea = {};
        return;
    }

    // The panel lies in the overlay's own coordinates, in the middle.
    const int W = getWidth();
    const int H = getHeight();
    const int e = (int)(0.4f / (float)n * (float)W);
    const int f = (int)(0.35f * (float)H);
    contentArea = {e, f, juce::jmax(0, W - 2 * e), juce::jmax(0, H - 2 * f)};

    const int rowWidth = contentArea.getWidth() / n;
    for (int i = 0; i < n; ++i)
        rows[(size_t)i]->setBounds(contentArea.getX() + i * contentArea.getWidth() / n, contentArea.getY(), rowWidth,
                                   contentArea.getHeight());
}
