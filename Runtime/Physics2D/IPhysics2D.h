#pragma once
// IPhysics2D: what the 2D physics module publishes in its module interface
// slot for the player loop's 2D hooks.

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // Once per fixed step: advance the world, write poses back, send the contact messages.
    virtual void FixedUpdate() = 0;
    // Once per frame: move interpolated and extrapolated bodies between fixed steps.
    virtual void DynamicUpdate() = 0;
};
