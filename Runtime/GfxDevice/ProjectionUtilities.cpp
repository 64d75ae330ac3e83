/*
 * Sets up projections for drawing in pixels or over the full viewport, and derives clip planes for
 * shaders. Devices that need it get a half-texel shift, whose y sign depends on whether a render
 * texture is active.
 */
#include "Runtime/GfxDevice/ProjectionUtilities.h"

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

Matrix4x4f BuildPixelOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

Vector2f GetHalfTexelOffset(const GfxDevice& device)
{
    if (!device.NeedsHalfTexelOffset())
        return Vector2f(0.0f, 0.0f);
    return Vector2f(0.5f, device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f);
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flipY, Matrix4x4f& matrix)
{
    Vector2f offset = GetHalfTexelOffset(device);
    if (flipY)
        offset.y = -offset.y;
    // One pixel spans Get(0, 0) in clip space: at a width of 200 that is 2 / 200 = 0.01, so an
    // offset of 0.5 shifts x by -0.005.
    matrix.Get(0, 3) -= offset.x * matrix.Get(0, 0);
    matrix.Get(1, 3) -= offset.y * matrix.Get(1, 1);
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flipY)
{
    Matrix4x4f projection = BuildPixelOrthoMatrix(rect);
    ApplyHalfTexelOffset(device, flipY, projection);
    device.SetProjectionMatrix(projection);
    if (setIdentityView)
        device.SetViewMatrix(Matrix4x4f());
}

void LoadFullScreenOrtho(int flags, GfxDevice& device, float zNear, float zFar)
{
    float dx = 0.0f;
    float dy = 0.0f;
    // Bit 0 of flags turns the shift off. Here it moves the unit-wide view instead of the matrix:
    // a viewport 200 wide gives dx = 0.0025. A zero viewport size gives no shift, avoiding a
    // division by zero.
    if (device.NeedsHalfTexelOffset() && (flags & 1) == 0)
    {
        int viewport[4];
        device.GetViewport(viewport);
        dx = viewport[2] != 0 ? 0.5f / static_cast<float>(viewport[2]) : 0.0f;
        dy = viewport[3] != 0 ? 0.5f / static_cast<float>(viewport[3]) : 0.0f;
        if (device.GetActiveRenderTexture() == nullptr)
            dy = -dy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(dx, dx + 1.0f, dy, dy + 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

void ExtractProjectionPlanes(const Matrix4x4f& clip, Plane planes[6])
{
    const Vector4f r0 = clip.GetRow(0);
    const Vector4f r1 = clip.GetRow(1);
    const Vector4f r2 = clip.GetRow(2);
    const Vector4f r3 = clip.GetRow(3);
    // Each pair comes from -w <= c <= w for one clip axis, so a point inside has a distance of
    // zero or more. With an identity matrix the first is (1, 0, 0, 1), meaning x >= -1.
    const Vector4f rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
    {
        const Vector4f& p = rows[i];
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A row with no normal keeps its values, as there is no length to divide by.
        float scale = length > 0.0f ? 1.0f / length : 1.0f;
        planes[i] = Plane(Vector3f(p.x * scale, p.y * scale, p.z * scale), p.w * scale);
    }
}

void SetDeviceClipPlanes(GfxDevice& device)
{
    Matrix4x4f clip;
    // Including the view matrix puts the planes in world space.
    MultiplyMatrices4x4(device.GetDeviceProjectionMatrix(), device.GetViewMatrix(), clip);
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(kBuiltinVectorCameraWorldClipPlanes0 + i,
                              Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z,
                                       planes[i].distance));
}
