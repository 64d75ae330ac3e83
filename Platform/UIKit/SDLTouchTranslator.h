#pragma once
// Turns SDL2's input events into touch contacts: every finger of a touch
// device, and the left mouse button while it is held. Mouse events that SDL2
// made from fingers are skipped, since those fingers arrive as touches of
// their own; other buttons and a mouse moving without the button are no
// touches.

#include "Platform/UIKit/Backend.h"

union SDL_Event;

namespace uikit
{
class SDLTouchTranslator
{
public:
    // The mouse's contact, apart from every finger's.
    static constexpr int64_t kMouseSource = INT64_MIN;

    // True with the contact when the event is one; windowSize in points places fingers.
    bool Translate(const SDL_Event& event, Size windowSize, TouchInput& contact);
    // Ends the mouse's contact as cancelled (focus lost: its release may go elsewhere); false when none.
    bool CancelMouse(Point location, TouchInput& contact);
    bool IsMouseDown() const { return m_MouseDown; }

private:
    bool m_MouseDown = false;
};
}  // namespace uikit
