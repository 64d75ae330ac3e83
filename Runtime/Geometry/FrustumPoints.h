#pragma once
// Corner points of view frustums and the spheres round them.
// Frustum points follow the clip-space corners (−1,−1,−1), (1,−1,−1), (1,1,−1), (−1,1,−1) and then the
// same with z = 1: points 0 to 3 are the near face, point k + 4 lies behind point k.

#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;

// Each clip corner through the clip-to-world matrix; (0, 0, 0) where |w| ≤ 1e-7.
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8]);
// The slice between fractions a and b of the way from the near face to the far face.
void SliceFrustumPoints(const Vector3f points[8], Vector3f out[8], float a, float b);
void FrustumBoundingSphere(const Vector3f points[8], Vector3f& center, float& radius);
void CircumsphereOfFourPoints(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, Vector3f& center, float& radius);
// Apex at the camera position, then four points at the given distance, half size distance / divisor.
void GetViewPyramidPoints(const Matrix4x4f& cameraToWorld, Vector3f out[5], float distance, float divisor);
