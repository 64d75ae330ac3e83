/*
 * Keeps a page's scroll offset and touch state, and redraws its picture when the layer asks for
 * it. Changes to the document, markup or offset only raise a generation number; UpdateLayer
 * compares it, with size, scale and background, to what was last drawn. Touch batches are narrowed
 * to one tracked finger and passed to the single-touch methods, which either scroll or ask the
 * renderer for a tap. Each path that needs the layout first fits the renderer to the view's
 * present size.
 */
#include "Platform/WebPage/PageSurface.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Layer.h"
#include "Platform/UIKit/View.h"

namespace webpage
{
namespace
{
// Holds a reference to the view in its role as owner, so the view must outlive the layer's
// updates.
class PageLayer : public uikit::Layer
{
public:
    PageLayer(uikit::View& view, PageSurfaceOwner& owner) : uikit::Layer(view), m_Owner(owner) {}

    void UpdateContents() override
    {
        m_Owner.GetPageSurface().UpdateLayer(*this, GetBoundsSize(), GetContentsScale(), m_Owner.GetPageBackground());
    }

private:
    PageSurfaceOwner& m_Owner;
};

// Rounds to nearest, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Whole(double value) { return static_cast<int>(std::lround(value)); }
}  // namespace

std::unique_ptr<uikit::Layer> MakePageLayer(uikit::View& view)
{
    if (auto* owner = dynamic_cast<PageSurfaceOwner*>(&view))
        return std::make_unique<PageLayer>(view, *owner);
    return std::make_unique<uikit::Layer>(view);
}

void PageSurface::SetDocument(const std::string& html, const std::string& documentURL)
{
    m_Renderer.SetDocument(html, documentURL);
    m_Scroll = uikit::Point();
    // A finger still down from the old page can then neither drag nor tap the new one.
    m_Touching = false;
    Changed();
}

void PageSurface::SetMarkup(const std::string& html)
{
    m_Renderer.SetMarkup(html);
    Changed();
}

void PageSurface::Fit(uikit::Size viewSize)
{
    m_Renderer.SetViewport(Whole(viewSize.width), Whole(viewSize.height));
}

void PageSurface::ScrollTo(uikit::Point offset, uikit::Size viewSize)
{
    // The content's size depends on the viewport's width, so this must come before the limits are
    // read.
    Fit(viewSize);
    const double maxX = std::max(0.0, m_Renderer.GetContentWidth() - viewSize.width);
    const double maxY = std::max(0.0, m_Renderer.GetContentHeight() - viewSize.height);
    // Offsets are kept whole. With content 1000 high in a view of 600, the limit is 400, so 450.4
    // becomes 400 and -5 becomes 0.
    const uikit::Point clamped{std::clamp(std::round(offset.x), 0.0, std::round(maxX)),
                               std::clamp(std::round(offset.y), 0.0, std::round(maxY))};
    if (clamped.x == m_Scroll.x && clamped.y == m_Scroll.y)
        return;
    m_Scroll = clamped;
    Changed();
}

void PageSurface::ScrollBy(double dx, double dy, uikit::Size viewSize)
{
    if (m_ScrollEnabled)
        ScrollTo(uikit::Point{m_Scroll.x + dx, m_Scroll.y + dy}, viewSize);
}

void PageSurface::TouchBegan(uikit::Point point)
{
    m_Touching = true;
    m_Dragging = false;
    m_TouchStart = point;
    m_LastTouch = point;
}

void PageSurface::TouchMoved(uikit::Point point, uikit::Size viewSize)
{
    if (!m_Touching)
        return;
    // Measured from where the touch began, and never unset by moving back: a step of 6 and 8 is a
    // distance of 10 and starts a drag, which then cannot end as a tap.
    if (!m_Dragging && std::hypot(point.x - m_TouchStart.x, point.y - m_TouchStart.y) >= kTapSlop)
        m_Dragging = true;
    // Last point minus new one, so the page follows the finger: moving up from 300 to 280 adds 20
    // to the offset.
    if (m_Dragging)
        ScrollBy(m_LastTouch.x - point.x, m_LastTouch.y - point.y, viewSize);
    m_LastTouch = point;
}

bool PageSurface::TouchEnded(uikit::Point point, PageTap& tap, uikit::Size viewSize)
{
    if (!m_Touching)
        return false;
    // The lifting point counts as a last move, so a finger that comes up far away without a move
    // in between is still a drag.
    TouchMoved(point, viewSize);
    m_Touching = false;
    if (m_Dragging)
        return false;
    Fit(viewSize);
    tap = m_Renderer.Tap(Whole(point.x), Whole(point.y), Whole(m_Scroll.x), Whole(m_Scroll.y));
    return true;
}

void PageSurface::TouchesBegan(const uikit::TouchList& touches, const uikit::View& view)
{
    if (m_Touch != nullptr || touches.empty())
        return;
    m_Touch = touches.front();
    TouchBegan(m_Touch->LocationInView(&view));
}

void PageSurface::TouchesMoved(const uikit::TouchList& touches, const uikit::View& view)
{
    for (const uikit::Touch* touch : touches)
        if (touch == m_Touch)
            TouchMoved(touch->LocationInView(&view), view.GetBounds().GetSize());
}

bool PageSurface::TouchesEnded(const uikit::TouchList& touches, const uikit::View& view, PageTap& tap)
{
    for (const uikit::Touch* touch : touches)
    {
        if (touch != m_Touch)
            continue;
        // Let go before the result is known, so the next finger down can be tracked whether this
        // was a tap or a drag.
        m_Touch = nullptr;
        return TouchEnded(touch->LocationInView(&view), tap, view.GetBounds().GetSize());
    }
    return false;
}

void PageSurface::TouchesCancelled(const uikit::TouchList& touches)
{
    for (const uikit::Touch* touch : touches)
        if (touch == m_Touch)
        {
            m_Touch = nullptr;
            TouchCancelled();
        }
}

void PageSurface::UpdateLayer(uikit::Layer& layer, uikit::Size viewSize, double scale, uikit::Color background)
{
    Fit(viewSize);
    // The drawn generation starts at 0 and the current one at 1, so the first call always draws.
    if (m_DrawnGeneration == m_Generation && m_DrawnSize.width == viewSize.width &&
        m_DrawnSize.height == viewSize.height && m_DrawnScale == scale && m_DrawnBackground == background)
        return;
    m_DrawnGeneration = m_Generation;
    m_DrawnSize = viewSize;
    m_DrawnScale = scale;
    m_DrawnBackground = background;
    ++m_DrawCount;
    if (!m_Renderer.HasDocument() && background.alpha <= 0)
    {
        layer.SetContents(nullptr);
        return;
    }
    // With A shown in slot 0 and B in slot 1, the swap offers B for drawing and keeps A in slot 1.
    // Moving B in leaves no second reference here that would prevent its reuse.
    std::swap(m_Pictures[0], m_Pictures[1]);
    m_Pictures[0] = m_Renderer.Draw(Whole(m_Scroll.x), Whole(m_Scroll.y), scale, background, std::move(m_Pictures[0]));
    layer.SetContents(m_Pictures[0]);
}
}  // namespace webpage
