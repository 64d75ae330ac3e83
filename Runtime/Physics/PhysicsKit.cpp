/*
 * Holds the process's one kit record, built empty on first use.
 */
#include "Runtime/Physics/PhysicsKit.h"

PhysicsKit& GetPhysicsKit()
{
    static PhysicsKit kit;
    return kit;
}
