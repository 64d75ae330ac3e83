/*
 * Maps a touch's stored window locations into a view's coordinates and keeps the current and
 * previous location in step as the touch moves. Conversion happens at each query, so the answer
 * follows the view's frames as they are then.
 */
#include "Platform/UIKit/Touch.h"

#include <atomic>

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
namespace
{
// Starts at 1 and fetch_add returns the value before the increment, so 0 is not handed out first.
std::atomic<uint64_t> g_NextIdentity{1};

// The point of the window (or of the outermost view) in the view's coordinates.
Point WindowToView(Point point, const View* view)
{
    // With a view at (10, 20) in a superview at (5, 5), window point (50, 50) becomes (35, 25).
    for (const View* current = view; current != nullptr && dynamic_cast<const Window*>(current) == nullptr;
         current = current->GetSuperview())
    {
        point.x -= current->GetFrame().x;
        point.y -= current->GetFrame().y;
    }
    return point;
}
}  // namespace

Touch::Touch() : m_Identity(g_NextIdentity.fetch_add(1)) {}

Point Touch::LocationInView(const View* view) const { return WindowToView(m_WindowLocation, view); }

Point Touch::PreviousLocationInView(const View* view) const { return WindowToView(m_PreviousWindowLocation, view); }

void Touch::MoveTo(Point windowLocation)
{
    // Saved before the overwrite, or both locations would be the new one.
    m_PreviousWindowLocation = m_WindowLocation;
    m_WindowLocation = windowLocation;
}

void Touch::SetLocations(Point windowLocation, Point previousWindowLocation)
{
    m_WindowLocation = windowLocation;
    m_PreviousWindowLocation = previousWindowLocation;
}

bool TouchEvent::Contains(const Touch& touch) const
{
    // Compared by identity, so a copy of a touch matches too.
    for (const Touch* member : m_AllTouches)
        if (member != nullptr && member->GetIdentity() == touch.GetIdentity())
            return true;
    return false;
}
}  // namespace uikit
