#pragma once
// The mass data of a dynamic 2D body: the total mass is the body's own, the
// centre and the spread of the inertia come from its fixtures at density 1
// (triggers add nothing). Computed in double precision about each shape's
// own centre, so a small shape far from its body's origin keeps a positive
// inertia where a sum about the origin would cancel to nothing.

struct b2MassData;
class b2Body;

// fixedRotation gives zero inertia. Without contributing fixtures the centre
// is the body's origin and the inertia 1.
b2MassData ComputeRigidbody2DMass(const b2Body& body, float mass, bool fixedRotation);
