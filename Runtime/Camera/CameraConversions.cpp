// Conversions between world, screen and viewport points, and rays through the screen.
// Screen points are pixels of the window-relative pixel rectangle; the z of a screen
// or viewport point is the distance in front of the camera along its view axis.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Math/Vector4f.h"

namespace cameraconversions_detail
{
// Smallest magnitude of a homogeneous w that the conversions here divide by.
constexpr float kClipEpsilon = 1e-7f;
constexpr float kDepthEpsilon = 1e-6f;
// The clip-space depth at which screen points are unprojected.
constexpr float kUnprojectDepth = 0.95f;
const Ray kFailedRay(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));

// True when the inverse clip matrix is affine, so that w stays 1 and the lines of sight run
// parallel. The comparison is exact: one slightly different element selects the perspective branch
// of Unproject.
bool IsOrthographicInverse(const Matrix4x4f& inverse)
{
    return inverse.Get(3, 0) == 0.0f && inverse.Get(3, 1) == 0.0f && inverse.Get(3, 2) == 0.0f &&
           inverse.Get(3, 3) == 1.0f;
}
}  // namespace cameraconversions_detail

using namespace cameraconversions_detail;

Vector3f Camera::GetCameraAxisZ()
{
    return GetCameraToWorldMatrix().GetAxisZ();
}

// Fails only when w is close to 0. A point behind the camera still projects and reports canProject
// as true, so callers must look for a negative z to reject it.
Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* canProject)
{
    const RectInt viewport = RoundRectToInt(GetPixelRect(true));
    const Vector4f clip = GetWorldToClipMatrix().MultiplyVector4(Vector4f(point, 1.0f));
    // Written as a negated comparison so that a NaN w fails as well.
    if (!(std::fabs(clip.w) > kClipEpsilon))
    {
        if (canProject != nullptr)
            *canProject = false;
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    Vector3f screen;
    // Maps -1 .. 1 to pixels: with x 0 and width 800, a clip ratio of 0.5 gives (0.5 + 1) * 800 *
    // 0.5 = 600.
    screen.x = static_cast<float>(viewport.x) + (clip.x / clip.w + 1.0f) * static_cast<float>(viewport.width) * 0.5f;
    screen.y = static_cast<float>(viewport.y) + (clip.y / clip.w + 1.0f) * static_cast<float>(viewport.height) * 0.5f;
    // The camera looks along its negative z axis, hence the minus sign: points in front get a
    // positive distance.
    screen.z = -Dot(point - GetPosition(), GetCameraAxisZ());
    if (canProject != nullptr)
        *canProject = true;
    return screen;
}

// Takes the pixel back to world space at one fixed clip depth, measures how far in front of the
// camera that point lies, then slides it along the line of sight to the distance asked for in
// point.z. On failure world is left unwritten.
bool Camera::Unproject(const Vector3f& point, Vector3f& world)
{
    const RectInt viewport = RoundRectToInt(GetPixelRect(true));
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    const float nx = (point.x - static_cast<float>(viewport.x)) * 2.0f / static_cast<float>(viewport.width) - 1.0f;
    const float ny = (point.y - static_cast<float>(viewport.y)) * 2.0f / static_cast<float>(viewport.height) - 1.0f;
    Matrix4x4f clipToWorld;
    GetWorldToClipMatrix().Invert(clipToWorld);
    const Vector4f q = clipToWorld.MultiplyVector4(Vector4f(nx, ny, kUnprojectDepth, 1.0f));
    if (!(std::fabs(q.w) > kClipEpsilon))
        return false;
    const Vector3f onPlane(q.x / q.w, q.y / q.w, q.z / q.w);
    const Vector3f position = GetPosition();
    const Vector3f axisZ = GetCameraAxisZ();
    const float depth = -Dot(onPlane - position, axisZ);
    if (!(std::fabs(depth) >= kDepthEpsilon))
        return false;
    // With onPlane at depth 10, an orthographic point.z of 4 moves it 6 units back along the z
    // axis, to depth 4. In perspective, a point.z of 5 takes half of the vector from the camera to
    // onPlane.
    if (IsOrthographicInverse(clipToWorld))
        world = onPlane + axisZ * (depth - point.z);
    else
        world = position + (onPlane - position) * (point.z / depth);
    return true;
}

// A failed unprojection gives the zero vector, which a caller cannot tell from a real hit on the
// world origin.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point)
{
    Vector3f world;
    return Unproject(point, world) ? world : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point)
{
    const Vector3f screen = WorldToScreenPoint(point);
    const Rectf rect = GetPixelRect(true);
    return Vector3f((screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect(true);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point)
{
    const Rectf rect = GetPixelRect(true);
    return ScreenToWorldPoint(Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z));
}

// Goes through the inverse projection alone, so the result is in camera space and does not depend
// on where the camera stands.
Vector2f Camera::ViewportToCameraPoint(const Vector3f& point)
{
    const Vector4f clip(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, 2.0f * ((point.z - m_NearClip) / m_FarClip) - 1.0f,
                        1.0f);
    Matrix4x4f inverse;
    GetProjectionMatrix().Invert(inverse);
    const Vector4f q = inverse.MultiplyVector4(clip);
    if (!(std::fabs(q.w) > kClipEpsilon))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(q.x / q.w, q.y / q.w);
}

// The ray starts on the near plane, not at the camera. Orthographic cameras share one direction
// for all pixels; otherwise a second point 1000 units further gives it. If a point cannot be
// unprojected, the ray starts at the camera's position and points along world +z.
Ray Camera::ScreenPointToRay(const Vector2f& point)
{
    Ray failed(GetPosition(), kFailedRay.direction);
    Vector3f origin;
    if (!Unproject(Vector3f(point.x, point.y, m_NearClip), origin))
        return failed;
    if (m_Orthographic)
        return Ray(origin, NormalizeSafe(-GetCameraAxisZ()));
    Vector3f further;
    if (!Unproject(Vector3f(point.x, point.y, m_NearClip + 1000.0f), further))
        return failed;
    return Ray(origin, NormalizeSafe(further - origin));
}

// Length of the far plane's bottom edge, from corner to corner. When neither corner unprojects,
// both are the zero vector and the result is 0.
float Camera::CalculateFarPlaneWorldSpaceLength()
{
    const Rectf rect = GetPixelRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}
