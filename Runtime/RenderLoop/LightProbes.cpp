/*
 * Blends light probe coefficients at a position. A walk over neighbouring cells starts from a
 * hinted cell, computes four weights in each and steps through the face of the smallest one until
 * none is negative. Inner cells are tetrahedra of four probes; outer cells are a hull triangle
 * extruded along its probes' normals, where a polynomial first gives the offset t. The weights
 * then scale 27 floats per probe into the output. The scene's current probe set is a plain global
 * pointer that callers set and fetch.
 */
#include "Runtime/RenderLoop/LightProbes.h"

#include <cmath>
#include <cstring>

namespace lightprobes_detail
{
// Not owned here: replacing it frees nothing, and it may be null, which InterpolateLightProbes
// accepts.
LightProbes* g_SceneProbes = nullptr;

bool ValidProbe(const LightProbes& probes, int32_t index)
{
    // The sign test must come first, since a negative index would turn huge in the cast. Each
    // probe takes 27 consecutive floats, so index 1 needs at least 54 coefficients.
    return index >= 0 && static_cast<size_t>(index) < probes.positions.size() &&
           static_cast<size_t>(index) < probes.hullNormals.size() &&
           (static_cast<size_t>(index) + 1) * 27 <= probes.coefficients.size();
}

void SetWeights(float weights[4], float a, float b, float c, float d)
{
    weights[0] = a;
    weights[1] = b;
    weights[2] = c;
    weights[3] = d;
}

// Column c of the row-by-row matrix, dotted with p.
float DotColumn(const float m[9], int c, const Vector3f& p)
{
    return p.x * m[c] + p.y * m[3 + c] + p.z * m[6 + c];
}

double SignedCubeRoot(double x)
{
    return x < 0.0 ? -std::cbrt(-x) : std::cbrt(x);
}

// The real root of t³ + a t² + b t + c = 0 that the extrusion uses.
float SolveCubic(double a, double b, double c)
{
    // Substituting t = s - f removes the squared term and leaves s³ + 3gs + 2i = 0; the sign of e
    // then tells one real root from three.
    const double f = a / 3.0;
    const double g = b / 3.0 - f * f;
    const double h = g * g * g;
    const double i = f * f * f - f * b / 2.0 + c / 2.0;
    const double e = h + i * i;
    if (e >= 0.0)
    {
        const double r = SignedCubeRoot(std::sqrt(e) - i);
        if (r == 0.0)
            return static_cast<float>(-f);
        return static_cast<float>(r - g / r - f);
    }
    // Here e is negative, so h is too and the root is real. The cosine form yields the largest of
    // three roots: for a = -6, b = 11, c = -6 (roots 1, 2, 3), f = -2, i = 0 and the result is 3.
    const double hh = std::sqrt(-h);
    const double ratio = hh != 0.0 ? -i / hh : 0.0;
    // Rounding can push the ratio just past ±1, where acos would return NaN.
    const double theta = std::acos(ratio < -1.0 ? -1.0 : (ratio > 1.0 ? 1.0 : ratio));
    const double root = std::cbrt(hh);
    return static_cast<float>((root - g / root) * std::cos(theta / 3.0) - f);
}

// Takes the root with the added square root, so 1, -3, 2 gives 2. A nearly zero a is solved as a
// line instead of being divided by, and without a real root the result is 0.
float SolveQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float d = b * b - 4.0f * a * c;
    return d < 0.0f ? 0.0f : (std::sqrt(d) - b) / (2.0f * a);
}

// Barycentric coordinates of p in triangle (a, b, c), in the plane that drops the normal's largest axis.
void TriangleWeights(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p, float weights[4])
{
    // Dropping the largest axis keeps the projected triangle as far from degenerate as possible,
    // and ratios of areas survive the projection.
    const Vector3f normal = Cross(b - a, c - a);
    const float nx = std::fabs(normal.x), ny = std::fabs(normal.y), nz = std::fabs(normal.z);
    int u = 0, v = 1;
    if (nx >= ny && nx >= nz)
        u = 1, v = 2;
    else if (ny >= nz)
        u = 0, v = 2;
    const float ax = a[u], ay = a[v];
    const float e0x = b[u] - ax, e0y = b[v] - ay, e1x = c[u] - ax, e1y = c[v] - ay;
    const float px = p[u] - ax, py = p[v] - ay;
    const float det = e0x * e1y - e1x * e0y;
    if (det == 0.0f || !std::isfinite(det))
    {
        SetWeights(weights, -1, -1, -1, -1);
        return;
    }
    const float w1 = (px * e1y - e1x * py) / det;
    const float w2 = (e0x * py - px * e0y) / det;
    SetWeights(weights, 1.0f - w1 - w2, w1, w2, 0.0f);
}

// Expects probe indices already checked by the caller, which also zeroes t for the early return
// below.
void OuterCellWeights(const LightProbes& probes, const LightProbeCell& cell, const Vector3f& position, float weights[4],
                      float& t)
{
    const Vector3f& a = probes.positions[static_cast<size_t>(cell.indices[0])];
    const Vector3f& b = probes.positions[static_cast<size_t>(cell.indices[1])];
    const Vector3f& c = probes.positions[static_cast<size_t>(cell.indices[2])];
    // Behind the hull triangle, only the last weight is negative, so the walk leaves through
    // neighbour 3.
    if (Dot(position - a, Cross(b - a, c - a)) < 0.0f)
    {
        SetWeights(weights, 0, 0, 0, -1);
        return;
    }
    // The cell's matrix and k turn the position into the polynomial's three coefficients;
    // indices[3] selects cubic (-1) or quadratic (-2).
    const float ka = cell.k[0] + DotColumn(cell.matrix, 0, position);
    const float kb = cell.k[1] + DotColumn(cell.matrix, 1, position);
    const float kc = cell.k[2] + DotColumn(cell.matrix, 2, position);
    t = cell.indices[3] == -1 ? SolveCubic(ka, kb, kc) : SolveQuadratic(ka, kb, kc);
    // Moving each corner by t along its hull normal gives the triangle whose plane holds the
    // position, so flat barycentric weights apply.
    const Vector3f& na = probes.hullNormals[static_cast<size_t>(cell.indices[0])];
    const Vector3f& nb = probes.hullNormals[static_cast<size_t>(cell.indices[1])];
    const Vector3f& nc = probes.hullNormals[static_cast<size_t>(cell.indices[2])];
    TriangleWeights(a + na * t, b + nb * t, c + nc * t, position, weights);
}

// The face opposite the smallest weight, earlier faces winning ties.
int SmallestWeight(const float w[4])
{
    // The comparisons are strict, so equal smallest weights resolve to the later index: four
    // weights of -1 give 3.
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return 0;
    if (w[1] < w[2] && w[1] < w[3])
        return 1;
    return w[2] < w[3] ? 2 : 3;
}
}  // namespace lightprobes_detail

using namespace lightprobes_detail;

LightProbes* GetSceneLightProbes()
{
    return g_SceneProbes;
}

void SetSceneLightProbes(LightProbes* probes)
{
    g_SceneProbes = probes;
}

void GetLightProbeCellWeights(const LightProbes& probes, const LightProbeCell& cell, const Vector3f& position,
                              float weights[4], float& t)
{
    t = 0.0f;
    const bool outer = cell.indices[3] < 0;
    const int used = outer ? 3 : 4;
    // Both branches below index the probe arrays unchecked, so this has to run first.
    for (int i = 0; i < used; ++i)
        if (!ValidProbe(probes, cell.indices[i]))
        {
            SetWeights(weights, -1, -1, -1, -1);
            return;
        }
    if (outer)
    {
        if (cell.indices[3] != -1 && cell.indices[3] != -2)
        {
            SetWeights(weights, -1, -1, -1, -1);
            return;
        }
        OuterCellWeights(probes, cell, position, weights, t);
        return;
    }
    // The matrix works relative to the fourth probe, whose weight is the remainder that makes the
    // sum one.
    const Vector3f p = position - probes.positions[static_cast<size_t>(cell.indices[3])];
    const float w0 = DotColumn(cell.matrix, 0, p), w1 = DotColumn(cell.matrix, 1, p), w2 = DotColumn(cell.matrix, 2, p);
    SetWeights(weights, w0, w1, w2, 1.0f - w0 - w1 - w2);
}

// On entry cell is the starting guess, on return the cell found or -1. A good guess, such as last
// frame's cell, keeps the walk short.
void FindLightProbeCell(const LightProbes& probes, const Vector3f& position, int& cell, float weights[4], float& t,
                        int& steps)
{
    const int count = static_cast<int>(probes.cells.size());
    steps = 0;
    t = 0.0f;
    SetWeights(weights, 0, 0, 0, 0);
    if (count == 0)
    {
        cell = -1;
        return;
    }
    if (cell < 0 || cell >= count)
        cell = 0;
    int previous = -1;
    // Capping the steps at the cell count ends longer cycles, which the two-step check cannot
    // notice.
    for (; steps < count; ++steps)
    {
        GetLightProbeCellWeights(probes, probes.cells[static_cast<size_t>(cell)], position, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            return;
        // A NaN weight (from a NaN position) leads nowhere.
        if (std::isnan(weights[0] + weights[1] + weights[2] + weights[3]))
            break;
        const int next = probes.cells[static_cast<size_t>(cell)].neighbours[SmallestWeight(weights)];
        // Back to the cell of two steps ago: a two-cell cycle ends the walk here.
        if (next == previous)
            return;
        if (next < 0 || next >= count)
            break;
        previous = cell;
        cell = next;
    }
    cell = -1;
    SetWeights(weights, 0, 0, 0, 0);
}

// The output stays zero when no usable cell is found. A hint within range takes precedence over
// the remembered cell.
void InterpolateLightProbes(const LightProbes* probes, const Vector3f& position, int32_t* remembered, float out[27],
                            int& hint, float weights[4], float& t)
{
    std::memset(out, 0, sizeof(float) * 27);
    SetWeights(weights, 0, 0, 0, 0);
    t = 0.0f;
    if (probes == nullptr || probes->cells.empty())
    {
        hint = -1;
        return;
    }
    const int count = static_cast<int>(probes->cells.size());
    if ((hint < 0 || hint >= count) && remembered != nullptr)
        hint = *remembered;
    int steps = 0;
    FindLightProbeCell(*probes, position, hint, weights, t, steps);
    if (hint < 0)
        return;
    const LightProbeCell& cell = probes->cells[static_cast<size_t>(hint)];
    const int used = cell.indices[3] < 0 ? 3 : 4;
    // A walk can end in a cycle on a cell that names probes outside the set.
    for (int v = 0; v < used; ++v)
        if (!ValidProbe(*probes, cell.indices[v]))
        {
            hint = -1;
            return;
        }
    // Stored only after the probes are validated, so a failed lookup leaves the caller's last good
    // cell in place.
    if (remembered != nullptr)
        *remembered = hint;
    // After a walk that ended in a cycle some weights may be negative, and the sum then
    // extrapolates.
    for (int v = 0; v < used; ++v)
    {
        const float* source = probes->coefficients.data() + static_cast<size_t>(cell.indices[v]) * 27;
        for (int i = 0; i < 27; ++i)
            out[i] += source[i] * weights[v];
    }
}
