#pragma once
// One finger on the screen (or the left mouse button standing in for one),
// from the moment it comes down until it lifts: its phase, the time of its
// last change, how many taps it completes, the view it began in, and where it
// is and was in the window. A batch of touches that changed together is
// delivered with the event that holds every touch on the screen.

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

enum TouchPhase
{
    kTouchPhaseBegan = 0,
    kTouchPhaseMoved = 1,
    kTouchPhaseStationary = 2,
    kTouchPhaseEnded = 3,
    kTouchPhaseCancelled = 4,
};

class Touch
{
public:
    // A new touch, with an identity no other touch of the process has.
    Touch();

    // Never 0; the touch's identity across its events.
    uint64_t GetIdentity() const { return m_Identity; }
    int GetPhase() const { return m_Phase; }
    // Seconds of the backend's clock.
    double GetTimestamp() const { return m_Timestamp; }
    int GetTapCount() const { return m_TapCount; }
    // The left mouse button standing in for a finger.
    bool IsMouse() const { return m_Mouse; }
    // The view the touch began in (not owned); the dispatcher forgets it when the view leaves the window.
    View* GetView() const { return m_View; }

    // In the view's coordinates (points, origin top left); null gives the window's.
    Point LocationInView(const View* view) const;
    Point PreviousLocationInView(const View* view) const;

    // Set by whoever makes the touch (the dispatcher, tests, fuzzers).
    void SetPhase(int phase) { m_Phase = phase; }
    void SetTimestamp(double timestamp) { m_Timestamp = timestamp; }
    void SetTapCount(int count) { m_TapCount = count; }
    void SetMouse(bool mouse) { m_Mouse = mouse; }
    void SetView(View* view) { m_View = view; }
    // The new location in the window; the old one becomes the previous location.
    void MoveTo(Point windowLocation);
    void SetLocations(Point windowLocation, Point previousWindowLocation);
    Point GetWindowLocation() const { return m_WindowLocation; }

private:
    uint64_t m_Identity;
    int m_Phase = kTouchPhaseBegan;
    double m_Timestamp = 0.0;
    int m_TapCount = 0;
    bool m_Mouse = false;
    View* m_View = nullptr;
    Point m_WindowLocation;
    Point m_PreviousWindowLocation;
};

typedef std::vector<const Touch*> TouchList;

// The event a touch batch belongs to: every touch on the screen at that moment.
class TouchEvent
{
public:
    TouchEvent(double timestamp, TouchList allTouches) : m_Timestamp(timestamp), m_AllTouches(std::move(allTouches)) {}

    double GetTimestamp() const { return m_Timestamp; }
    const TouchList& GetAllTouches() const { return m_AllTouches; }
    bool Contains(const Touch& touch) const;

private:
    double m_Timestamp;
    TouchList m_AllTouches;
};
}  // namespace uikit
