#pragma once
// A page as a view shows it: its renderer, how far it is scrolled, and its
// picture in the view's layer, drawn again only when the page, the view's
// size or scale, the scroll offset or the background changed. A finger (or
// the mouse) that moves drags the page; one that comes up where it went down
// is a tap, which the renderer turns into a link or a form. The mouse wheel
// scrolls it. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/WebPage/PageRenderer.h"

namespace uikit
{
class Layer;
class View;
}

namespace webpage
{
class PageSurface
{
public:
    // A touch that moves less than this, in points, is a tap.
    static constexpr double kTapSlop = 10.0;

    void SetDocument(const std::string& html, const std::string& documentURL);
    void SetMarkup(const std::string& html);
    PageRenderer& GetRenderer() { return m_Renderer; }

    bool IsScrollEnabled() const { return m_ScrollEnabled; }
    void SetScrollEnabled(bool enabled) { m_ScrollEnabled = enabled; }
    uikit::Point GetScrollOffset() const { return m_Scroll; }
    // Clamped to the page's size in the view.
    void ScrollTo(uikit::Point offset, uikit::Size viewSize);
    void ScrollBy(double dx, double dy, uikit::Size viewSize);
    // A notch of the mouse wheel away from the user shows kWheelNotch points more of the page's top.
    static constexpr double kWheelNotch = 40.0;
    void ScrollWheel(double dx, double dy, uikit::Size viewSize) { ScrollBy(dx * kWheelNotch, -dy * kWheelNotch, viewSize); }

    void TouchBegan(uikit::Point point);
    void TouchMoved(uikit::Point point, uikit::Size viewSize);
    // The tap, when the touch was one; a drag ends with nothing.
    bool TouchEnded(uikit::Point point, PageTap& tap, uikit::Size viewSize);
    void TouchCancelled() { m_Touching = false; }

    // A view's touch batches: the first finger down drags or taps the page, the others are left.
    void TouchesBegan(const uikit::TouchList& touches, const uikit::View& view);
    void TouchesMoved(const uikit::TouchList& touches, const uikit::View& view);
    // True, with the tap, when the finger came up where it went down.
    bool TouchesEnded(const uikit::TouchList& touches, const uikit::View& view, PageTap& tap);
    void TouchesCancelled(const uikit::TouchList& touches);

    // Brings the layer's picture up to date with the page.
    void UpdateLayer(uikit::Layer& layer, uikit::Size viewSize, double scale, uikit::Color background);
    // How many times the page was drawn (a page that did not change is not drawn again).
    std::uint64_t GetDrawCount() const { return m_DrawCount; }

private:
    void Changed() { ++m_Generation; }
    void Fit(uikit::Size viewSize);

    PageRenderer m_Renderer;
    bool m_ScrollEnabled = true;
    uikit::Point m_Scroll;
    bool m_Touching = false;
    const uikit::Touch* m_Touch = nullptr;
    bool m_Dragging = false;
    uikit::Point m_TouchStart;
    uikit::Point m_LastTouch;
    std::uint64_t m_Generation = 1;
    std::uint64_t m_DrawnGeneration = 0;
    uikit::Size m_DrawnSize;
    double m_DrawnScale = 0.0;
    uikit::Color m_DrawnBackground;
    std::uint64_t m_DrawCount = 0;
    // The last two pictures: the presenter holds on to the one it shows until the next comes, so
    // the one before is free to be drawn into again.
    std::shared_ptr<uikit::LayerImage> m_Pictures[2];
};

// The layer of a view that shows a page: before it is drawn it asks the view's page surface for its picture.
class PageSurfaceOwner
{
public:
    virtual PageSurface& GetPageSurface() = 0;
    // The colour the page is drawn over (white for an opaque view, else clear).
    virtual uikit::Color GetPageBackground() const = 0;

protected:
    ~PageSurfaceOwner() = default;
};

// The layer factory of such views (View::GetLayerFactory).
std::unique_ptr<uikit::Layer> MakePageLayer(uikit::View& view);
}  // namespace webpage
