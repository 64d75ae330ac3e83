/*
 * Keeps a tree of views linked both ways by plain pointers and routes sizes, points and input
 * through it. Sizes run down: SetFrame stretches the subviews, and those that change size lay
 * themselves out before their parent does. Input runs up: the default touch and wheel handlers
 * hand each batch to the superview until the root or a modal view ends the climb. The subview list
 * doubles as the depth order, last in front, and HitTest reads it from the back.
 */
#include "Platform/UIKit/View.h"

#include <algorithm>

namespace uikit
{
namespace
{
bool g_AnimationsEnabled = true;

std::unique_ptr<Layer> MakePlainLayer(View& view) { return std::make_unique<Layer>(view); }
}  // namespace

Size Layer::GetBoundsSize() const { return m_View.GetBounds().GetSize(); }

double Layer::GetContentsScale() const { return m_View.GetContentScaleFactor(); }

View::View(Rect frame) : m_Frame(frame) {}

View::~View()
{
    RemoveFromSuperview();
    // Subviews are not owned, so they outlive this view and only lose their link to it.
    for (View* subview : m_Subviews)
        subview->m_Superview = nullptr;
    // The layer goes before the rest of the view it may still look at.
    m_Layer.reset();
}

void View::SetFrame(Rect frame)
{
    const Size oldSize = m_Frame.GetSize();
    m_Frame = frame;
    const Size newSize = frame.GetSize();
    // A move without a size change ends here: subview frames are relative to this view, so nothing
    // below it needs layout.
    if (oldSize == newSize)
        return;
    const double grownWidth = newSize.width - oldSize.width;
    const double grownHeight = newSize.height - oldSize.height;
    // Walks a copy, because a LayoutSubviews override run by the nested SetFrame may add or remove
    // subviews, which would invalidate iterators into the list itself.
    for (View* subview : std::vector<View*>(m_Subviews))
    {
        Rect child = subview->GetFrame();
        if (subview->m_AutoresizingMask & kAutoresizingFlexibleWidth)
            child.width = std::max(0.0, child.width + grownWidth);
        // The whole growth goes to each flexible side: a parent going from 100 to 150 takes a
        // child of 40 to 90. Shrinking stops at 0, so a parent going 100, 20, 100 takes that child
        // 40, 0, 80.
        if (subview->m_AutoresizingMask & kAutoresizingFlexibleHeight)
            child.height = std::max(0.0, child.height + grownHeight);
        subview->SetFrame(child);
    }
    LayoutSubviews();
}

Layer& View::GetLayer()
{
    // The factory is virtual, so the layer is made on first use and not in the constructor, where
    // an override would not be reached yet.
    if (!m_Layer)
        m_Layer = GetLayerFactory()(*this);
    return *m_Layer;
}

LayerFactory View::GetLayerFactory() const { return &MakePlainLayer; }

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // Leaving the old parent first keeps a view in one list at a time; adding a view again to the
    // same parent moves it to the front.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

View* View::HitTest(Point point)
{
    // An overlay fading away leaves the screen under it usable.
    if (m_Hidden || !m_UserInteraction || m_Alpha < kHitTestMinimumAlpha || !GetBounds().Contains(point))
        return nullptr;
    for (auto subview = m_Subviews.rbegin(); subview != m_Subviews.rend(); ++subview)
    {
        const Rect frame = (*subview)->GetFrame();
        // The point is moved into the subview's coordinates: (30, 40) over a frame at (10, 10)
        // becomes (20, 30).
        if (View* hit = (*subview)->HitTest(Point{point.x - frame.x, point.y - frame.y}))
            return hit;
    }
    return this;
}

Point View::ConvertPoint(Point point, const View* to) const
{
    // Both into the root's coordinates, then down into the target's.
    for (const View* current = this; current->m_Superview != nullptr; current = current->m_Superview)
        point = Point{point.x + current->m_Frame.x, point.y + current->m_Frame.y};
    for (const View* current = to; current != nullptr && current->m_Superview != nullptr; current = current->m_Superview)
        point = Point{point.x - current->m_Frame.x, point.y - current->m_Frame.y};
    return point;
}

void View::SetCenter(Point center)
{
    Rect frame = m_Frame;
    frame.x = center.x - frame.width / 2.0;
    frame.y = center.y - frame.height / 2.0;
    SetFrame(frame);
}

void View::AddGestureRecognizer(TapGestureRecognizer* recognizer)
{
    if (recognizer != nullptr && std::find(m_Recognizers.begin(), m_Recognizers.end(), recognizer) == m_Recognizers.end())
        m_Recognizers.push_back(recognizer);
}

void View::RemoveGestureRecognizer(TapGestureRecognizer* recognizer)
{
    m_Recognizers.erase(std::remove(m_Recognizers.begin(), m_Recognizers.end(), recognizer), m_Recognizers.end());
}

bool View::IsDescendantOf(const View* ancestor) const
{
    // Starts with the view itself, so it counts as its own descendant; a null ancestor gives
    // false.
    for (const View* current = this; current != nullptr; current = current->m_Superview)
        if (current == ancestor)
            return true;
    return false;
}

void View::TouchesBegan(const TouchList& touches, const TouchEvent& event)
{
    if (m_Superview != nullptr && !m_Modal)
        m_Superview->TouchesBegan(touches, event);
}

void View::TouchesMoved(const TouchList& touches, const TouchEvent& event)
{
    if (m_Superview != nullptr && !m_Modal)
        m_Superview->TouchesMoved(touches, event);
}

void View::TouchesEnded(const TouchList& touches, const TouchEvent& event)
{
    if (m_Superview != nullptr && !m_Modal)
        m_Superview->TouchesEnded(touches, event);
}

void View::TouchesCancelled(const TouchList& touches, const TouchEvent& event)
{
    if (m_Superview != nullptr && !m_Modal)
        m_Superview->TouchesCancelled(touches, event);
}

void View::ScrollWheel(double dx, double dy)
{
    if (m_Superview != nullptr && !m_Modal)
        m_Superview->ScrollWheel(dx, dy);
}

Window* View::GetWindow() const { return m_Superview != nullptr ? m_Superview->GetWindow() : nullptr; }

void View::SetAnimationsEnabled(bool enabled) { g_AnimationsEnabled = enabled; }

bool View::AreAnimationsEnabled() { return g_AnimationsEnabled; }
}  // namespace uikit
