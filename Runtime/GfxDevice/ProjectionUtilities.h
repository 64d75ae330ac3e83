#pragma once
// Projections for pixel-space and full-screen drawing, the half-texel offset some
// devices need, and the six frustum planes of a clip matrix with the device's
// built-in camera clip planes made from them.

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class GfxDevice;
class Matrix4x4f;

// Orthographic (x, x + w, y, y + h, -1, 100).
Matrix4x4f BuildPixelOrthoMatrix(const Rectf& rect);

// The device's half-texel offset: (0.5, 0.5) while a render texture is bound, (0.5, -0.5)
// on the back buffer, (0, 0) when the device needs none.
Vector2f GetHalfTexelOffset(const GfxDevice& device);
// Moves the projection by the half-texel offset (its y negated when flipY).
void ApplyHalfTexelOffset(const GfxDevice& device, bool flipY, Matrix4x4f& matrix);

// Pixel projection of the rectangle; the view becomes the identity when asked.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flipY);

// The unit square over the viewport: projection orthographic (dx, dx + 1, dy, dy + 1,
// near, far) and view identity; (dx, dy) is half a pixel of the viewport when the device
// needs the offset and flag bit 0 is clear, else 0.
void LoadFullScreenOrtho(int flags, GfxDevice& device, float zNear, float zFar);

// Left, right, bottom, top, near, far of a clip matrix, normalised; a point p is inside
// when n · p + d >= 0. A degenerate plane (zero normal) is left unnormalised.
void ExtractProjectionPlanes(const Matrix4x4f& clip, Plane planes[6]);

// The planes of the device's projection × view, stored in the built-in vectors
// "zelvo_CameraWorldClipPlanes0" ... "zelvo_CameraWorldClipPlanes5".
void SetDeviceClipPlanes(GfxDevice& device);
