/*
 * Turns finger and left button events into contacts with a source, a phase and a place in the
 * window. Fingers need no memory here, but the mouse does: m_MouseDown passes a press, then moves,
 * then one release or cancel, so no mouse contact ends that had not begun.
 */
#include "Platform/UIKit/SDLTouchTranslator.h"

#include <SDL.h>

#include "Platform/UIKit/Touch.h"

namespace uikit
{
namespace
{
// Fingers of every touch device, told apart from each other.
int64_t FingerSource(const SDL_TouchFingerEvent& finger)
{
    // Finger 2 of device 1 gives 16777216 ^ 2 = 16777218, the same finger of device 2 gives
    // 33554434.
    return (static_cast<int64_t>(finger.touchId) << 24) ^ static_cast<int64_t>(finger.fingerId);
}

int FingerPhase(Uint32 type)
{
    if (type == SDL_FINGERDOWN)
        return kTouchPhaseBegan;
    return type == SDL_FINGERUP ? kTouchPhaseEnded : kTouchPhaseMoved;
}

TouchInput Contact(int64_t source, int phase, Point location)
{
    TouchInput contact;
    contact.source = source;
    contact.phase = phase;
    contact.location = location;
    contact.mouse = source == SDLTouchTranslator::kMouseSource;
    return contact;
}
}  // namespace

bool SDLTouchTranslator::Translate(const SDL_Event& event, Size windowSize, TouchInput& contact)
{
    switch (event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // SDL gives finger positions as fractions: x 0.5 in a window 960 wide is 480. Mouse
        // positions need no scaling.
        const Point location{event.tfinger.x * windowSize.width, event.tfinger.y * windowSize.height};
        contact = Contact(FingerSource(event.tfinger), FingerPhase(event.type), location);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Drops a second press, and the release that follows a CancelMouse.
        if (down == m_MouseDown)
            return false;
        m_MouseDown = down;
        const Point location{static_cast<double>(event.button.x), static_cast<double>(event.button.y)};
        contact = Contact(kMouseSource, down ? kTouchPhaseBegan : kTouchPhaseEnded, location);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown)
            return false;
        contact = Contact(kMouseSource, kTouchPhaseMoved,
                          Point{static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)});
        return true;
    default: return false;
    }
}

bool SDLTouchTranslator::CancelMouse(Point location, TouchInput& contact)
{
    if (!m_MouseDown)
        return false;
    // From here the button's late release and further moves are ignored.
    m_MouseDown = false;
    contact = Contact(kMouseSource, kTouchPhaseCancelled, location);
    return true;
}
}  // namespace uikit
