#pragma once
// The depth lists and the interpolated-body list of the physics manager: their
// links are the bases of the rigidbody's link records.

#include "Runtime/Core/IntrusiveList.h"

struct PhysicsListLink : IntrusiveListLink<PhysicsListLink>
{
};

using PhysicsList = IntrusiveList<PhysicsListLink>;
