// Runs the shadow geometry on arbitrary camera, light, bounds, quality and
// light-probe cell values: caster culling planes, cascade splitting, the close
// and stable cascade fits with the cascade masks, and the probe cell walk. What
// must hold for any input: never more than ten caster planes, every plane
// finite, a fitted cascade only with finite matrices, cascade masks within the
// cascade count, and a cell walk that ends within one step per cell. Any crash,
// sanitizer report or abort is a finding.
//
// Input: little-endian 32-bit floats and ints read in order (missing bytes read
// as 0); the rest after the fixed part describes probe cells.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/RenderLoop/LightProbes.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowMaps.h"

namespace
{
// Aborts instead of using assert, so a broken rule still stops the run in builds that define
// NDEBUG.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Turns the input into a stream of words that cannot run out, so even an empty input drives the
// whole target, with zeros for values.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    // The offset moves on by four even past the end, where nothing is added to the value. With
    // only the bytes 01 02 left, the result is 0x0201, or 513, and later words are 0.
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i, ++m_Offset)
            if (m_Offset < m_Size)
                value |= static_cast<uint32_t>(m_Data[m_Offset]) << (8 * i);
        return value;
    }
    // Copies the bit pattern unchanged, so NaN, infinities and denormals reach the geometry code
    // as well as ordinary numbers.
    float Float()
    {
        const uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }
    Vector3f Vector() { return Vector3f(Float(), Float(), Float()); }
    bool AtEnd() const { return m_Offset >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Matrix4x4f& m)
{
    for (float value : m.m_Data)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Only the view direction is made well formed here. Position, field of view, clip distances and
// sizes stay as read, so they may be negative, zero or not finite.
ShadowCameraInfo ReadCamera(Reader& in)
{
    ShadowCameraInfo camera;
    camera.position = in.Vector();
    const Vector3f forward = in.Vector();
    camera.fieldOfView = in.Float();
    camera.nearClip = in.Float();
    camera.farClip = in.Float();
    camera.qualityShadowDistance = in.Float();
    camera.shadowProjection = in.Int() & 3;
    camera.pixelWidth = in.Float();
    camera.pixelHeight = in.Float();
    for (int i = 0; i < 4; ++i)
        camera.layerCullDistances[i] = in.Float();
    // A NaN length fails the comparison, and an overflowed one fails isfinite, so both fall back
    // to +z, as a near-zero vector does. (0,3,4) has length 5 and becomes (0,0.6,0.8).
    const float length = std::sqrt(Dot(forward, forward));
    camera.forward = length > 1e-3f && std::isfinite(length) ? forward / length : Vector3f(0, 0, 1);
    // A camera looking along forward: right-handed view with the camera's -z forward.
    Vector3f up = std::fabs(camera.forward.y) < 0.99f ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
    // The provisional up switches to the x axis when forward is nearly vertical, which keeps this
    // cross product away from zero. For forward (0,0,1), right is (-1,0,0) and the recomputed up
    // is (0,1,0).
    const Vector3f right = Cross(camera.forward, up);
    const float rightLength = std::sqrt(Dot(right, right));
    const Vector3f r = rightLength > 0.0f ? right / rightLength : Vector3f(1, 0, 0);
    up = Cross(r, camera.forward);
    camera.cameraToWorld.SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        // The columns are right, up, backward and position. Storing forward negated in the third
        // makes the camera look down its own -z.
        camera.cameraToWorld.Get(row, 0) = r[row];
        camera.cameraToWorld.Get(row, 1) = up[row];
        camera.cameraToWorld.Get(row, 2) = -camera.forward[row];
        camera.cameraToWorld.Get(row, 3) = camera.position[row];
    }
    Matrix4x4f view;
    camera.cameraToWorld.Invert(view);
    // The aspect ratio is held at 1, whatever pixel width and height were read.
    camera.projection.SetPerspective(camera.fieldOfView, 1.0f, camera.nearClip, camera.farClip);
    MultiplyMatrices4x4(camera.projection, view, camera.worldToClip);
    return camera;
}

void RunCasterPlanes(const ShadowCullData& data, int lightType, const Vector3f& light)
{
    Plane planes[kMaxShadowCasterPlanes];
    const bool skip[6] = {};
    const int count = BuildCasterCullPlanes(data.shadowPlanes, data.clipToWorld, data.cameraPosition, lightType, light,
                                            planes, skip, 1.0f, data.distanceRatio);
    // The count is checked before the loop, because the loop trusts it as an index bound into
    // planes.
    Check(count >= 0 && count <= kMaxShadowCasterPlanes);
    for (int i = 0; i < count; ++i)
        Check(Finite(planes[i].normal) && std::isfinite(planes[i].distance));
}

// Reads a fixed number of words whatever the cascade count is, so the box and probe data that
// follow keep their place in the input.
void RunCascades(Reader& in, const ShadowCullData& data)
{
    float distances[5], fractions[5];
    // The sanitized count bounds everything below: the cascade array has room for four entries and
    // the split arrays for five.
    const int count = SanitizeShadowCascadeCount(in.Int());
    CalculateCascadeSplits(count, distances, fractions, data.projectionNear, data.shadowDistance);
    DirectionalShadowFit fit;
    const Vector3f forward = in.Vector();
    const float length = std::sqrt(Dot(forward, forward));
    fit.forward = length > 1e-3f && std::isfinite(length) ? forward / length : Vector3f(0, -1, 0);
    const Vector3f helper = std::fabs(fit.forward.y) < 0.99f ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
    fit.right = Cross(helper, fit.forward);
    // No zero test is needed, because helper is never close to parallel with forward. For forward
    // (0,-1,0), helper is (1,0,0), giving right (0,0,-1) and up (1,0,0).
    fit.right = fit.right / std::sqrt(Dot(fit.right, fit.right));
    fit.up = Cross(fit.forward, fit.right);
    // The corners are used as read, so a minimum may exceed its maximum.
    fit.casterBounds = MinMaxAABB(in.Vector(), in.Vector());
    fit.receiverBounds = MinMaxAABB(in.Vector(), in.Vector());
    fit.fitMode = in.Int() & 3;
    // Masking before adding 1 gives 1 to 4096 for any word, so a cell size is never zero or
    // negative; -1 gives 4096.
    fit.cellWidth = 1 + (in.Int() & 4095);
    fit.cellHeight = 1 + (in.Int() & 4095);
    ShadowCascadeInfo cascades[4];
    for (int k = 0; k < count; ++k)
    {
        // A fit may leave a cascade disabled for unusable input, and its matrices are then not
        // examined.
        FitDirectionalCascade(data, fit, fractions, k, cascades[k]);
        if (cascades[k].enabled)
            Check(Finite(cascades[k].shadowMatrix) && Finite(cascades[k].viewProjection));
    }
    const AABB casters[2] = {fit.casterBounds.ToAABB(), fit.receiverBounds.ToAABB()};
    uint32_t masks[2] = {};
    CalculateCascadeMasks(casters, masks, 2, cascades, count, fit.right, fit.up, fit.forward, data);
    // Only the lowest count bits may be set: with two cascades a mask of 3 passes and 4 aborts.
    for (uint32_t mask : masks)
        Check((mask >> count) == 0);
}

void RunProbeWalk(Reader& in)
{
    LightProbes probes;
    // Masking gives 0 to 7 even for negative words, so empty probe and cell lists are covered too.
    const int probeCount = in.Int() & 7;
    for (int p = 0; p < probeCount; ++p)
    {
        probes.positions.push_back(in.Vector());
        probes.hullNormals.push_back(in.Vector());
        // One input word fills all 27 coefficients of a probe, which keeps inputs short.
        probes.coefficients.insert(probes.coefficients.end(), 27, in.Float());
    }
    const int cellCount = in.Int() & 7;
    for (int c = 0; c < cellCount; ++c)
    {
        LightProbeCell cell;
        // The remainder keeps the sign of the word, so indices run from -9 to 9 (-13 gives -3) and
        // can lie before or beyond the at most seven probes. Neighbours are drawn the same way and
        // may also form loops.
        for (int i = 0; i < 4; ++i)
            cell.indices[i] = in.Int() % 10;
        for (int i = 0; i < 4; ++i)
            cell.neighbours[i] = in.Int() % 10;
        for (float& value : cell.matrix)
            value = in.Float();
        for (float& value : cell.k)
            value = in.Float();
        probes.cells.push_back(cell);
    }
    const Vector3f position = in.Vector();
    // The starting cell is any integer, yet after the walk it must be -1 or a real cell index.
    int hint = in.Int();
    float weights[4], t = 0.0f;
    int steps = 0;
    FindLightProbeCell(probes, position, hint, weights, t, steps);
    // Neighbour links that form a loop would otherwise let the walk go on without end.
    Check(steps <= cellCount);
    Check(hint >= -1 && hint < static_cast<int>(probes.cells.size()));
    float sh[27];
    // The remembered cell is raw input too, while the hint starts at -1. The outputs are not
    // checked, so this call can fail only by crashing or by a sanitizer report.
    int32_t remembered = in.Int();
    hint = -1;
    InterpolateLightProbes(&probes, position, &remembered, sh, hint, weights, t);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The order of reads is the input format: camera, light, cascades and box take 46 words, so
    // probe data starts at byte 184. Adding or moving a read changes what existing inputs mean.
    Reader in(data, size);
    const ShadowCameraInfo camera = ReadCamera(in);
    ShadowCullData cull;
    SetupShadowCullData(camera, cull);
    const int lightType = in.Int() & 3;
    const Vector3f light = in.Vector();
    RunCasterPlanes(cull, lightType, light);
    RunCascades(in, cull);
    const AABB box(in.Vector(), in.Vector());
    // Either answer is acceptable here, so the result is dropped.
    IsShadowReceiverInRange(cull, box);
    RunProbeWalk(in);
    return 0;
}
