/*
 * Works out the geometry of a light's shadow map as plain functions that keep no state and hand
 * results back through return values or out parameters. A size from CalculateShadowMapSize is the
 * raw size that ApplyShadowMapMemoryBudget may then halve. The fractions from
 * CalculateCascadeSplits feed FitDirectionalCascade, which slices the camera frustum, measures the
 * slice along the light's axes and builds an orthographic light camera for it. The point light
 * functions share one face table and one depth range, so the caster test builds its planes from
 * the same view and range that they give out.
 */
#include "Runtime/RenderLoop/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Geometry/ConvexClipping.h"
#include "Runtime/Geometry/FrustumPoints.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"

namespace shadowmaps_detail
{
// Copies the highest set bit of x - 1 into every lower bit and adds one: 1000 becomes 999, then
// 1023, then 1024. Subtracting first keeps exact powers as they are. Zero wraps round and comes
// back as 0, so callers must apply their own minimum.
uint32_t NextPowerOfTwo(uint32_t x)
{
    x -= 1;
    x |= x >> 16;
    x |= x >> 8;
    x |= x >> 4;
    x |= x >> 2;
    x |= x >> 1;
    return x + 1;
}

// The integer part of a size, with negative and non-finite values as 0 and huge ones capped.
uint32_t SizeFromFloat(float value)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0.0f))
        return 0;
    // The cap is 2 to the power of 30, so the next power of two still fits a signed int.
    return value >= 1073741824.0f ? 1073741824u : static_cast<uint32_t>(value);
}

bool IsFinite(const Matrix4x4f& m)
{
    for (float value : m.m_Data)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Resets only the flag and the shadow matrix; other fields keep whatever the fit has already
// written.
void SetInvalid(ShadowCascadeInfo& out)
{
    out.enabled = false;
    out.shadowMatrix.SetIdentity();
}

Matrix4x4f ColumnsMatrix(const Vector3f& x, const Vector3f& y, const Vector3f& z, const Vector3f& position)
{
    Matrix4x4f m;
    m.SetIdentity();
    const Vector3f columns[4] = {x, y, z, position};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m.Get(r, c) = columns[c][r];
    return m;
}

// The bits of i pick max over min for x, y and z, so corner 5 is (max.x, min.y, max.z).
void GetCorners(const MinMaxAABB& box, Vector3f out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
}

// Range scale and the matrix whose frustum corners the fit slices: world space for the close fit, the
// camera's view space for the stable fit.
bool RangeScale(const ShadowCullData& data, bool stable, float& b, Matrix4x4f& cornerMatrix)
{
    b = 1.0f;
    cornerMatrix = data.clipToWorld;
    if (!stable)
        return true;
    if (!data.projection.Invert(cornerMatrix))
        return false;
    Vector3f corner;
    // Clip point (1, 1, 1) taken back to view space is a far corner of the frustum; q becomes its
    // squared distance over the squared far distance.
    cornerMatrix.PerspectiveMultiplyPoint3(Vector3f(1, 1, 1), corner);
    const float far = data.projectionFar;
    if (!(far > 0.0f))
        return false;
    const float length = std::sqrt(Dot(corner, corner)) / far;
    const float q = length * length;
    if (!(q > 0.0f) || !std::isfinite(q))
        return false;
    const float f = GetStableFitFactor(data.fieldOfView);
    // The larger root of q*b*b - 2*f*b + f*f = (1-f)*(1-f). In units of the shadow distance, it is
    // the depth where a frustum corner edge leaves a sphere centred at depth f with radius 1 - f.
    // With f 0.5 and q 2, b is 0.5.
    b = (f + std::sqrt(f * f + (1.0f - f) * (1.0f - f) * q - f * f * q)) / q;
    return std::isfinite(b);
}

// Extents of the points along the light plane axes, relative to start.
void PlaneExtents(const Vector3f* points, size_t count, const DirectionalShadowFit& fit, const Vector3f& start,
                  float& width, float& height, float& centerRight, float& centerUp)
{
    // With no points the infinities stay and width and height end as minus infinity, which the
    // caller's test for positive sizes rejects.
    float minR = INFINITY, maxR = -INFINITY, minU = INFINITY, maxU = -INFINITY;
    for (size_t i = 0; i < count; ++i)
    {
        const float r = Dot(fit.right, points[i] - start), u = Dot(fit.up, points[i] - start);
        minR = std::fmin(minR, r);
        maxR = std::fmax(maxR, r);
        minU = std::fmin(minU, u);
        maxU = std::fmax(maxU, u);
    }
    width = maxR - minR;
    height = maxU - minU;
    centerRight = (minR + maxR) * 0.5f;
    centerUp = (minU + maxU) * 0.5f;
}

// Rotation rows of the face views, in the order +x, -x, +y, -y, +z, -z. The third row is the
// negated looking direction, because points in front of a view have negative z.
const float kFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
}  // namespace shadowmaps_detail

using namespace shadowmaps_detail;

int SanitizeShadowCascadeCount(int count)
{
    return count == 2 || count == 4 ? count : 1;
}

int GetShadowResolutionShift(int lightResolution, int qualityResolution)
{
    const int resolution = lightResolution == -1 ? qualityResolution : lightResolution;
    // Each step of the shift halves the map, so resolution 3 keeps the full size and 0 takes an
    // eighth.
    return 3 - std::clamp(resolution, 0, 3);
}

void CalculateCascadeSplits(int count, float distances[5], float fractions[5], float nearClip, float farClip)
{
    count = SanitizeShadowCascadeCount(count);
    for (int i = 0; i < 5; ++i)
        distances[i] = fractions[i] = 0.0f;
    distances[0] = nearClip;
    distances[count] = farClip;
    fractions[count] = 1.0f;
    if (count == 4)
    {
        // Each cascade is twice as deep as the one before: from 0 to 150 the borders are 10, 30,
        // 70 and 150.
        fractions[1] = 1.0f / 15.0f;
        fractions[2] = 3.0f / 15.0f;
        fractions[3] = 7.0f / 15.0f;
    }
    else if (count == 2)
        fractions[1] = 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        distances[i] = nearClip + (farClip - nearClip) * fractions[i];
    // Fills the unused tail so that all five entries are set; two cascades ending at 150 continue
    // with 165 and 181.5.
    for (int i = count; i < 4; ++i)
    {
        distances[i + 1] = distances[i] * 1.1f;
        fractions[i + 1] = fractions[i] * 1.1f;
    }
}

void CalculateShadowMapSize(const ShadowMapSizeInput& input, int& width, int& height)
{
    const bool bigMemory = input.videoMemoryMB >= 480.0f;
    const int shift = std::clamp(input.resolutionShift, 0, 3);
    int size = 128;
    if (input.lightType == kShadowLightDirectional)
    {
        const uint32_t screen = SizeFromFloat(std::fmax(input.pixelWidth, input.pixelHeight));
        // A 1920 pixel wide view asks for 7296 texels, rounded up to 8192. With shift 0 the next
        // line cuts that to 4096 or 2048, depending on video memory, or to the device limit if
        // lower.
        size = static_cast<int>(NextPowerOfTwo(SizeFromFloat(static_cast<float>(screen) * 3.8f)) >> shift);
        size = size < 32 ? 32 : std::min(size, std::min(bigMemory ? 4096 : 2048, input.maxRenderBufferSize));
    }
    else if (input.lightType == kShadowLightSpot || input.lightType == kShadowLightPoint)
    {
        const bool spot = input.lightType == kShadowLightSpot;
        // Sized by the longer side of the light's screen rectangle: 480 pixels give a point light
        // 512 texels a face, while a spot light doubles them to 960 and gets 1024.
        float s = std::fmax(input.lightRectWidth * input.pixelWidth, input.lightRectHeight * input.pixelHeight);
        if (spot)
            s *= 2.0f;
        size = static_cast<int>(NextPowerOfTwo(SizeFromFloat(s)) >> shift);
        if (size < 16)
            size = 16;
        else if (spot)
            size = std::min(size, std::min(bigMemory ? 2048 : 1024, input.maxRenderBufferSize));
        else
            size = std::min(size, std::min(bigMemory ? 1024 : 512, input.maxCubeMapSize));
    }
    width = size;
    // Two cascades lie side by side, so half the height keeps their cells square: 4096 x 2048
    // holds two cells of 2048 x 2048.
    height = input.lightType == kShadowLightDirectional && SanitizeShadowCascadeCount(input.cascadeCount) == 2 ? size / 2 : size;
}

int64_t EstimateShadowMapBytes(int width, int height, bool cube)
{
    // Depth maps: 32 bits a texel; cube maps: a colour texel and 16-bit depth per face.
    const int64_t texels = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    // A 2048 x 2048 depth map counts as 16 MB, a cube with 512 texel faces as 9 MB.
    return cube ? texels * 6 * (4 + 2) : texels * 4;
}

bool ApplyShadowMapMemoryBudget(int& width, int& height, bool cube, float videoMemoryMB, int64_t renderTextureBytesInUse)
{
    const double video = std::isfinite(videoMemoryMB) && videoMemoryMB > 0.0f ? std::floor(videoMemoryMB) : 0.0;
    // The budget is in kilobytes. With 256 MB of video memory and 56 MB in use it is about 60 MB,
    // so a 4096 x 4096 map of 64 MB is halved once, to 16 MB. It can be zero or negative when
    // render textures use everything.
    const int64_t budget = static_cast<int64_t>((video * 1024.0 - static_cast<double>(renderTextureBytesInUse) / 1024.0) * 0.3);
    while (EstimateShadowMapBytes(width, height, cube) / 1024 >= budget && width > 0 && height > 0)
    {
        // A side below 10 drops below 5 when halved, which already means no shadow. This also ends
        // the loop when the budget is zero or less and no size could fit.
        const bool last = width < 10 || height < 10;
        width /= 2;
        height /= 2;
        if (last)
            break;
    }
    return width >= 5 && height >= 5;
}

void GetShadowCascadeGrid(int cascadeCount, int& columns, int& rows)
{
    static const int kColumns[4] = {1, 2, 1, 2};
    static const int kRows[4] = {1, 1, 1, 2};
    const int index = cascadeCount - 1;
    // Three cascades get a single cell, in line with SanitizeShadowCascadeCount; counts outside 1
    // to 4 never index the tables.
    columns = index >= 0 && index < 4 ? kColumns[index] : 1;
    rows = index >= 0 && index < 4 ? kRows[index] : 1;
}

Matrix4x4f GetShadowTextureBiasMatrix()
{
    Matrix4x4f bias;
    bias.SetIdentity();
    // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and depth.
    bias.Get(0, 0) = bias.Get(1, 1) = bias.Get(2, 2) = 0.5f;
    bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5f;
    return bias;
}

void FitDirectionalCascade(const ShadowCullData& data, const DirectionalShadowFit& fit, const float fractions[5],
                           int index, ShadowCascadeInfo& out)
{
    out = ShadowCascadeInfo();
    // Done before any test, so each early return below leaves the cascade disabled with an
    // identity shadow matrix.
    SetInvalid(out);
    // Without casters in view the light camera is placed from the receivers.
    const MinMaxAABB casters = fit.casterBounds.IsEmpty() ? fit.receiverBounds : fit.casterBounds;
    // Index 3 is the last one allowed because fractions[index + 1] is read as well.
    if (index < 0 || index > 3 || fit.cellWidth <= 0 || fit.cellHeight <= 0 || casters.IsEmpty())
        return;
    const bool stable = fit.fitMode == 1;
    float b = 1.0f;
    Matrix4x4f cornerMatrix;
    if (!RangeScale(data, stable, b, cornerMatrix))
        return;
    const float pn = data.projectionNear, pf = data.projectionFar;
    // The shadowed part of the camera's depth range: near 1, far 101 and a distance of 51 give 0.5
    // when b is 1. Equal near and far planes give a NaN or infinity, which the next test rejects.
    const float t = (data.shadowDistance * b - pn) / (pf - pn);
    if (!(t > 0.00001f) || !std::isfinite(t))
        return;
    Vector3f corners[8], slice[8];
    GetFrustumPoints(cornerMatrix, corners);
    SliceFrustumPoints(corners, slice, t * fractions[index], t * fractions[index + 1]);
    out.splitNear = pn + (pf - pn) * t * fractions[index];
    out.splitFar = pn + (pf - pn) * t * fractions[index + 1];

    std::vector<Vector3f> clipped;
    if (fit.fitMode == 0)
    {
        ClipFrustumToBoxAndExtrude(slice, fit.forward, fit.receiverBounds, clipped);
        if (clipped.empty())
            return;
    }

    // The light camera starts behind the casters.
    const Vector3f casterCenter = (casters.min + casters.max) * 0.5f;
    const float halfDiagonal = std::sqrt(SqrMagnitude(casters.max - casters.min)) * 0.5f;
    // A reference point 1.2 half diagonals behind the caster centre. For a unit forward and a half
    // diagonal of 10, the caster corners lie at depths between 2 and 22.
    const Vector3f start = casterCenter - fit.forward * (halfDiagonal * 1.2f);
    // Receivers join the box so that the light's depth range covers the surfaces that read the map
    // as well as the casters.
    MinMaxAABB both = casters;
    if (!fit.receiverBounds.IsEmpty())
    {
        both.Encapsulate(fit.receiverBounds.min);
        both.Encapsulate(fit.receiverBounds.max);
    }
    Vector3f boxCorners[8];
    GetCorners(both, boxCorners);
    float minDepth = INFINITY, maxDepth = -INFINITY;
    for (const Vector3f& corner : boxCorners)
    {
        const float d = Dot(fit.forward, corner - start);
        minDepth = std::fmin(minDepth, d);
        maxDepth = std::fmax(maxDepth, d);
    }
    // Flat bounds facing the light still get a depth range.
    const float depthHalf = std::fmax((maxDepth - minDepth) * 0.5f, std::fmax(halfDiagonal, 1.0f) * 0.01f);
    const float depthCenter = (minDepth + maxDepth) * 0.5f;

    float width = 0.0f, height = 0.0f, centerRight = 0.0f, centerUp = 0.0f;
    if (stable)
    {
        Vector3f center;
        float radius = 0.0f;
        // The slice is in view space here, so the radius does not change as the camera turns and
        // moves. That keeps the texel size constant, which the snapping below relies on; only the
        // centre is taken to world space.
        FrustumBoundingSphere(slice, center, radius);
        out.splitFar = std::fmin(data.shadowDistance, std::fabs(center.z) + radius);
        const Vector3f world = data.cameraToWorld.MultiplyPoint3(center);
        out.sphereCenter = world;
        out.sphereRadius = radius;
        centerUp = Dot(fit.up, world - start);
        centerRight = Dot(fit.right, world - start);
        width = height = 2.0f * radius;
    }
    else if (fit.fitMode == 0)
        PlaneExtents(clipped.data(), clipped.size(), fit, start, width, height, centerRight, centerUp);
    else
        PlaneExtents(slice, 8, fit, start, width, height, centerRight, centerUp);
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        return;

    // Snap to whole texels of the light plane so that the map does not shimmer as the camera moves.
    const Vector3f center = start + fit.forward * depthCenter + fit.up * centerUp + fit.right * centerRight;
    // A width of 64 over 1024 cells makes texels of 0.0625. A centre at 10.1 along right has a
    // remainder of 0.0375 and moves back to 10.0625. Doubles keep the small remainder accurate for
    // large coordinates.
    const double texelRight = static_cast<double>(width) / fit.cellWidth;
    const double texelUp = static_cast<double>(height) / fit.cellHeight;
    const float errorRight = static_cast<float>(std::fmod(static_cast<double>(Dot(fit.right, center)), texelRight));
    const float errorUp = static_cast<float>(std::fmod(static_cast<double>(Dot(fit.up, center)), texelUp));
    const Vector3f position = center - fit.right * errorRight - fit.up * errorUp - fit.forward * (depthHalf * 1.1f);
    // The camera stands 1.1 half depths before the centre, so a near plane at 0.1 falls exactly on
    // the nearest box corner, and a far plane at 2.2 leaves a tenth of a half depth beyond the
    // farthest.
    out.projectionNear = depthHalf * 0.1f;
    out.projectionFar = depthHalf * 2.2f;
    out.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, out.projectionNear,
                            out.projectionFar);
    out.lightToWorld = ColumnsMatrix(fit.right, fit.up, fit.forward, position);
    // The view looks down its negative z axis, so forward is negated before inverting, while
    // lightToWorld keeps the real direction. Axes that do not span space have no inverse and leave
    // the cascade disabled.
    const Matrix4x4f negated = ColumnsMatrix(fit.right, fit.up, fit.forward * -1.0f, position);
    if (!negated.Invert(out.view))
        return;
    MultiplyMatrices4x4(out.projection, out.view, out.viewProjection);
    MultiplyMatrices4x4(GetShadowTextureBiasMatrix(), out.viewProjection, out.shadowMatrix);
    // The shadow matrix is already written by now, so an overflow must reset it, not just return.
    if (!IsFinite(out.viewProjection) || !IsFinite(out.shadowMatrix))
    {
        SetInvalid(out);
        return;
    }
    out.enabled = true;
}

void GetPointLightFaceView(int face, const Vector3f& position, Matrix4x4f& view)
{
    const int f = std::clamp(face, 0, 5);
    view.SetIdentity();
    for (int r = 0; r < 3; ++r)
    {
        const Vector3f row(kFaceRows[f][r][0], kFaceRows[f][r][1], kFaceRows[f][r][2]);
        view.Get(r, 0) = row.x;
        view.Get(r, 1) = row.y;
        view.Get(r, 2) = row.z;
        // Moves the light to the origin of the face: with the light at x = 2, a point at x = 5
        // gets z = -3 in face 0, three units in front.
        view.Get(r, 3) = -Dot(row, position);
    }
}

void GetPointLightFaceRange(float range, float& nearClip, float& farClip)
{
    // Range 10 gives 0.01 to 10.1 and range 0.5 gives 0.005 to 0.505; the extra 1% keeps geometry
    // right at the range inside the far plane.
    nearClip = std::fmin(range * 0.01f, 0.01f);
    farClip = range * 1.01f;
}

bool IsCasterInPointLightFace(int face, const Vector3f& position, float range, const AABB& bounds)
{
    float nearClip = 0.0f, farClip = 0.0f;
    GetPointLightFaceRange(range, nearClip, farClip);
    Matrix4x4f projection, view, clip;
    // Ninety degrees at aspect 1 lets the six faces cover all directions without gaps. A box
    // across a face border can pass for several faces and is then needed in each.
    projection.SetPerspective(90.0f, 1.0f, nearClip, farClip);
    GetPointLightFaceView(face, position, view);
    MultiplyMatrices4x4(projection, view, clip);
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    // Only the first four planes, the sides, are passed on for testing.
    return IntersectAABBPlaneBounds(bounds, planes, 4);
}
