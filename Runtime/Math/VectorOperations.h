#pragma once
// Spherical interpolation, ortho-normalisation and robust normalisation of vectors.

#include "Runtime/Math/Vector3f.h"

Vector3f Vector3Slerp(const Vector3f& from, const Vector3f& to, float t);
// Normal becomes unit length ((1, 0, 0) when degenerate); tangent becomes unit and perpendicular to it.
void OrthoNormalize(Vector3f& normal, Vector3f& tangent);
// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
// Unit vector robust against tiny and huge components; (0, 1, 0) with inverse length 0 for a zero vector.
Vector3f NormalizeRobust(const Vector3f& v, float& inverseLength);
