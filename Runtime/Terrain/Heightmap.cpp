/*
 * Answers height and normal queries over the sample grid and keeps an error and a height range for
 * every patch of the level pyramid. GetHeight clamps its coordinates, so the interpolating and
 * Sobel code may step past the border; FillCoarseGrid reads through the unclamped RawHeight and
 * relies on the sizes that SetSamples sets and Validate checks. Both patch arrays are flat and
 * addressed through GetPatchIndex. An error of +infinity marks a patch as out of date: SetSamples
 * and InvalidateAllPatches set it, and RecomputeInvalidPatches has to run afterwards before errors
 * and bounds describe the samples.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace heightmap_detail
{
int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// Keeps a float coordinate where its truncation is defined; every value
// beyond the grid by more than one sample interpolates like the border.
float ClampForTruncation(float value, int size)
{
    // The negated test is also true for NaN, which becomes -1 here because converting NaN to int
    // is undefined.
    if (!(value >= -1.0f))
        return -1.0f;
    return value > float(size) ? float(size) : value;
}
}  // namespace heightmap_detail

using namespace heightmap_detail;

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner) {}

float Heightmap::GetHeight(int x, int y) const
{
    // An empty grid has no sample to clamp to, and RawHeight does not check its index.
    if (m_Heights.empty())
        return 0.0f;
    return RawHeight(Clamp(x, 0, m_Width - 1), Clamp(y, 0, m_Height - 1));
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = ClampForTruncation(float(m_Width - 1) * u, m_Width);
    const float fy = ClampForTruncation(float(m_Height - 1) * v, m_Height);
    const int ix = int(fx);
    const int iy = int(fy);
    const float tx = fx - float(ix);
    const float ty = fy - float(iy);
    const float h00 = GetHeight(ix, iy);
    // The cell is two triangles sharing the h00-h11 edge. With tx = 0.75, ty = 0.25, h00 = 0, h10
    // = 4 and h11 = 8 the result is 0 + 0.75 * 4 + 0.25 * 4 = 4. For tx == ty both formulas reduce
    // to h00 + tx * (h11 - h00), so the surface has no step along the diagonal.
    if (tx > ty)
    {
        const float h10 = GetHeight(ix + 1, iy);
        const float h11 = GetHeight(ix + 1, iy + 1);
        return h00 + tx * (h10 - h00) + ty * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iy + 1);
    const float h11 = GetHeight(ix + 1, iy + 1);
    return h00 + tx * (h11 - h01) + ty * (h01 - h00);
}

// The weights 1, 2, 1 add up to 4 and the two sides lie two samples apart, so dX and dZ are 8
// times the slope; the 8 in the y component balances that. If heights rise by m_Scale.x per
// sample, dX is 8 and the normal leans 45 degrees. The divisions need a scale that is not 0 in x
// and z, which Validate checks.
Vector3f Heightmap::ComputeSobelNormal(int x, int y) const
{
    // Each side summed first, so that equal sides give exactly 0.
    const float dX = ((GetHeight(x + 1, y - 1) + 2.0f * GetHeight(x + 1, y) + GetHeight(x + 1, y + 1)) -
                      (GetHeight(x - 1, y - 1) + 2.0f * GetHeight(x - 1, y) + GetHeight(x - 1, y + 1))) /
                     m_Scale.x;
    const float dZ = ((GetHeight(x - 1, y + 1) + 2.0f * GetHeight(x, y + 1) + GetHeight(x + 1, y + 1)) -
                      (GetHeight(x - 1, y - 1) + 2.0f * GetHeight(x, y - 1) + GetHeight(x + 1, y - 1))) /
                     m_Scale.z;
    return Normalize(Vector3f(-dX, 8.0f, -dZ));
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = ClampForTruncation(float(m_Width - 1) * u, m_Width);
    const float fy = ClampForTruncation(float(m_Height - 1) * v, m_Height);
    const int ix = int(fx);
    const int iy = int(fy);
    const float tx = fx - float(ix);
    const float ty = fy - float(iy);
    const Vector3f n00 = ComputeSobelNormal(ix, iy);
    const Vector3f n10 = ComputeSobelNormal(ix + 1, iy);
    const Vector3f n01 = ComputeSobelNormal(ix, iy + 1);
    const Vector3f n11 = ComputeSobelNormal(ix + 1, iy + 1);
    const Vector3f n = (1.0f - ty) * ((1.0f - tx) * n00 + tx * n10) + ty * ((1.0f - tx) * n01 + tx * n11);
    // Blending unit vectors that differ gives a shorter vector, so the result is brought back to
    // length 1; a zero vector is returned as it is instead of being divided by 0.
    const float length = Magnitude(n);
    return length != 0.0f ? n / length : n;
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

// ---- patch pyramid ----

int Heightmap::TotalPatchCount(int levels)
{
    // Each level has half as many patches per side as the one below it: levels = 2 gives 16 + 4 +
    // 1 = 21.
    int count = 0;
    for (int level = 0; level <= levels; ++level)
        count += 1 << (2 * (levels - level));
    return count;
}

// Levels lie one after another, finest first, and x runs fastest within a level, unlike the
// samples, where y does. With m_Levels = 2, patch (0, 1) of level 1 is 16 + 0 + 1 * 2 = 18. The
// coordinates are not checked; one outside its level can yield the index of another patch.
int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    int index = 0;
    for (int i = 0; i < level; ++i)
        index += 1 << (2 * (m_Levels - i));
    return index + x + y * (1 << (m_Levels - level));
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    // A negative index turns into a huge size_t, so this one comparison covers both ends.
    const size_t index = size_t(GetPatchIndex(x, y, level));
    return index < m_PrecomputedError.size() ? m_PrecomputedError[index] : 0.0f;
}

AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    // Samples spanned by one patch side. For x = 1, level = 1 and m_Scale.x = 2 the step is 32 and
    // the patch runs from 64 to 128, giving centre 96 and half extent 32.
    const float step = float(kPatchSteps << level);
    const float x0 = float(x) * step * m_Scale.x;
    const float x1 = float(x + 1) * step * m_Scale.x;
    const float z0 = float(y) * step * m_Scale.z;
    const float z1 = float(y + 1) * step * m_Scale.z;
    const size_t index = size_t(GetPatchIndex(x, y, level));
    float low = 0.0f;
    float high = 0.0f;
    if (2 * index + 1 < m_MinMaxPatchHeights.size())
    {
        // The range is stored divided by m_Scale.y, so it is scaled back here.
        low = m_MinMaxPatchHeights[2 * index] * m_Scale.y;
        high = m_MinMaxPatchHeights[2 * index + 1] * m_Scale.y;
    }
    return AABB(Vector3f((x0 + x1) * 0.5f, (low + high) * 0.5f, (z0 + z1) * 0.5f),
                Vector3f((x1 - x0) * 0.5f, (high - low) * 0.5f, (z1 - z0) * 0.5f));
}

void Heightmap::FillCoarseGrid(int x, int y, int level, float grid[kPatchVertices][kPatchVertices]) const
{
    const int step = 1 << level;
    // For the last patch of a level, index 16 lands exactly on the last sample, m_Width - 1; this
    // is what the extra 1 in the grid size is for.
    for (int a = 0; a < kPatchVertices; ++a)
        for (int b = 0; b < kPatchVertices; ++b)
            grid[a][b] = RawHeight((kPatchSteps * x + a) * step, (kPatchSteps * y + b) * step);
}

// The error is the largest vertical distance between the samples under the patch and a bilinear
// surface through its 17 x 17 vertices. Level 0 uses every sample as a vertex, hence 0.
float Heightmap::ComputePatchError(int x, int y, int level) const
{
    if (level == 0)
        return 0.0f;
    float grid[kPatchVertices][kPatchVertices];
    FillCoarseGrid(x, y, level, grid);
    const int step = 1 << level;
    const int span = kPatchSteps * step;
    const int originX = kPatchSteps * x * step;
    const int originY = kPatchSteps * y * step;
    float error = 0.0f;
    for (int i = 0; i <= span; ++i)
    {
        const float fi = float(i) / float(step);
        const int a0 = int(std::floor(fi));
        // At i = span, a0 is already 16; the limit keeps a1 inside the grid, and fa is 0 there. At
        // level 1, i = 5 gives fi = 2.5, so rows 2 and 3 are mixed half and half.
        const int a1 = std::min(a0 + 1, kPatchSteps);
        const float fa = fi - float(a0);
        for (int j = 0; j <= span; ++j)
        {
            const float fj = float(j) / float(step);
            const int b0 = int(std::floor(fj));
            const int b1 = std::min(b0 + 1, kPatchSteps);
            const float fb = fj - float(b0);
            const float interpolated = (1.0f - fb) * ((1.0f - fa) * grid[a0][b0] + fa * grid[a1][b0]) +
                                       fb * ((1.0f - fa) * grid[a0][b1] + fa * grid[a1][b1]);
            error = std::max(error, std::fabs(GetHeight(originX + i, originY + j) - interpolated));
        }
    }
    return error;
}

void Heightmap::ComputePatchMinMax(int x, int y, int level)
{
    float grid[kPatchVertices][kPatchVertices];
    FillCoarseGrid(x, y, level, grid);
    float low = grid[0][0];
    float high = grid[0][0];
    for (int a = 0; a < kPatchVertices; ++a)
        for (int b = 0; b < kPatchVertices; ++b)
        {
            low = std::min(low, grid[a][b]);
            high = std::max(high, grid[a][b]);
        }
    // Each patch owns two neighbouring floats, low then high; the array must already be sized, as
    // the writes are not checked.
    const size_t index = size_t(GetPatchIndex(x, y, level));
    m_MinMaxPatchHeights[2 * index] = low / m_Scale.y;
    m_MinMaxPatchHeights[2 * index + 1] = high / m_Scale.y;
}

void Heightmap::RecomputeInvalidPatches(std::vector<int>& recomputed)
{
    recomputed.clear();
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
            {
                const int index = GetPatchIndex(x, y, level);
                if (size_t(index) >= m_PrecomputedError.size() ||
                    m_PrecomputedError[size_t(index)] != std::numeric_limits<float>::infinity())
                    continue;
                // Storing a finite error also clears the mark, so a later call skips this patch.
                // Every level is computed from the samples themselves and does not depend on the
                // other levels.
                m_PrecomputedError[size_t(index)] = ComputePatchError(x, y, level);
                ComputePatchMinMax(x, y, level);
                recomputed.push_back(index);
            }
    }
}

void Heightmap::InvalidateAllPatches()
{
    // The height ranges are left alone, so GetPatchBounds keeps answering with the old ones until
    // the recompute.
    std::fill(m_PrecomputedError.begin(), m_PrecomputedError.end(), std::numeric_limits<float>::infinity());
}

void Heightmap::SetSamples(int levels, const std::vector<int16_t>& heights, const Vector3f& scale)
{
    m_Levels = levels;
    m_Width = m_Height = (kPatchSteps << levels) + 1;
    m_Heights = heights;
    // Pads a short list with zeros or cuts a long one, so that every index RawHeight forms within
    // the grid exists.
    m_Heights.resize(size_t(m_Width) * size_t(m_Height));
    m_Scale = scale;
    const size_t patches = size_t(TotalPatchCount(levels));
    m_PrecomputedError.assign(patches, std::numeric_limits<float>::infinity());
    m_MinMaxPatchHeights.assign(2 * patches, 0.0f);
}

void Heightmap::Clear()
{
    // Scale, users and the physics height field stay as they are.
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
}

bool Heightmap::Validate(const char*& problem) const
{
    // The level test comes first because the later ones shift by m_Levels. The first failure sets
    // the message; on success problem is left untouched.
    if (m_Levels < 0 || m_Levels > kMaxLevels)
        problem = "the heightmap's level count is out of range";
    else if (m_Width != (kPatchSteps << m_Levels) + 1 || m_Height != m_Width)
        problem = "the heightmap's width and height are not 16 x 2^levels + 1";
    else if (m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        problem = "the heightmap holds another number of samples than width x height";
    else if (m_PrecomputedError.size() != size_t(GetTotalPatchCount()))
        problem = "the heightmap's patch errors do not match its patch count";
    else if (m_MinMaxPatchHeights.size() != 2 * size_t(GetTotalPatchCount()))
        problem = "the heightmap's patch heights do not match its patch count";
    else if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.y) || !std::isfinite(m_Scale.z))
        problem = "the heightmap's scale is not finite";
    else if (m_Scale.x == 0.0f || m_Scale.z == 0.0f)
        problem = "the heightmap's scale is 0 across";
    else if (!std::isfinite(GetSize().x) || !std::isfinite(GetSize().z))
        problem = "the heightmap's size is not finite";
    else
        return true;
    return false;
}
