#pragma once
// The internal calls through which script code reaches 2D physics: the ray
// cast, all hits of a ray, a 3D ray against 2D colliders, and the body a
// collider is attached to. Registered by the 2D module's record.

void RegisterPhysics2DInternalCalls();
