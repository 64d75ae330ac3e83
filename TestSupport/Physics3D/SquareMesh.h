#pragma once
// A flat square triangle mesh cooked and created through the kit, for tests
// that need a mesh floor.

namespace physics3d
{
class Cooking;
class PhysicsSDK;
class TriangleMesh;

// Two triangles, size x size, at height 0 around the origin, facing up; null
// when cooking or creation fails.
TriangleMesh* CreateSquareMesh(PhysicsSDK& sdk, Cooking& cooking, float size);
}
