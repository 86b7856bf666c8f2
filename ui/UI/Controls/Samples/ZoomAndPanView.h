#pragma once

#include "UI/Controls/UIView.h"

// A view that shows one content component zoomed and panned horizontally by
// mouse drags: dragging down zooms in (the content widens up to `zoomLimit`
// view widths) around the point under the press, dragging up zooms out (down
// to one view width), dragging sideways pans. The content always covers the
// whole view.
//
// Derived views put their drawing in a content component (initContentView)
// and follow the visible part through onZoomAndPanChanged.
class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView() = default;
    ~ZoomAndPanView() override = default;

    // Stores the content (not owned), adds it as a visible child and shows
    // the dragging hand over the view.
    void initContentView(juce::Component* contentView);
    // The whole content in the view again.
    void resetBounds();
    // Applies the drag since the last update to `visibleArea` and lays the
    // content out: see the .cpp for the rules.
    void updateView();

    void resized() override;
    // Left button only. The pointer is hidden while dragging and put back at
    // the press's height on release, so a long vertical zoom drag never runs
    // into the screen's edge.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // Hooks for derived views, empty here.
    virtual void onInteractionStarted() {}
    virtual void onInteractionEnded() {}
    // start and end: the visible part as fractions of the content; anchor:
    // the content fraction under the press.
    virtual void onZoomAndPanChanged(float start, float end, float anchor);

    float zoomLimit = 10.0f;            // widest content, in view widths
    float zoomSpeed = 3.0f;             // width change per view height dragged, relative
    juce::Component* content = nullptr; // not owned
    juce::Point<float> dragStart;       // view-relative (0..1) position of the last update
    juce::Point<float> dragCurrent;     // view-relative position of the mouse now
    // x: the content's offset in view widths (never above 0); y: 0;
    // width: the content's width in view widths (at least 1); height: 1.
    juce::Rectangle<float> visibleArea{0.0f, 0.0f, 1.0f, 1.0f};
    juce::Point<int> pressScreenPosition; // where the pointer was pressed

protected:
    // Moves the system pointer to a screen position. Moving the real pointer
    // needs a display, so a view used without one (tests) overrides this.
    virtual void warpPointer(juce::Point<int> screenPosition);

private:
    // True when a drag can be turned into view fractions.
    bool canInteract() const;

    bool pressed = false; // between a taken press and its release

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZoomAndPanView)
};
