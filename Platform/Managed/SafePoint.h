#pragma once
// Collections and the reachability walk change and read reference counts of objects all over the
// heap, so they run only at a safe point: while no other thread is inside an object read. The
// loading thread wraps each object it reads (creating script objects and linking them up until
// they are published to the engine) in an ObjectReadScope; a SafePoint waits until no read is
// running and holds new reads back until it ends. Waiting collections go first, so a busy loading
// thread cannot starve them.
//
// Both nest on one thread. A SafePoint taken on a thread that is inside a read would wait for
// itself: it is not taken then (IsHeld() says so) and the caller skips its work.
namespace managed {

class ObjectReadScope {
public:
    ObjectReadScope();
    ~ObjectReadScope();
    ObjectReadScope(const ObjectReadScope&) = delete;
    ObjectReadScope& operator=(const ObjectReadScope&) = delete;

    // Whether the calling thread is inside a read.
    static bool IsInside();

private:
    bool m_Entered = false;  // the outermost read of its thread
};

class SafePoint {
public:
    SafePoint();
    ~SafePoint();
    SafePoint(const SafePoint&) = delete;
    SafePoint& operator=(const SafePoint&) = delete;

    bool IsHeld() const { return m_Held; }

private:
    bool m_Held = false;
};

}  // namespace managed
