/*
 * Reshapes and repaints the stretch of a 2D terrain's node line that lies under a rotated
 * rectangle. Generate mixes the weighted height methods into one array of fractions of the
 * rectangle's height, turns them into world points and splices these into the line. Smooth and
 * PaintSurfaces instead work on existing nodes: they take the range from FindCoveredRange and
 * measure it in the rectangle's frame through WorldToLocal. Construct has to run first, because
 * the methods use the settings objects and the control point list without a null check.
 */
#include "Game/Levels/TerrainStamp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/FractalNoise.h"
#include "Game/Levels/MidpointDisplacement.h"
#include "Game/Levels/PeakProfile.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainGeometry.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::TerrainStamp, Game::kGameImage, "", "TerrainStamp")
{
    builder.Sealed();
    MANAGED_FIELD(replaceWholeCurve);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(centre);
    MANAGED_FIELD(size);
    MANAGED_FIELD(angle);
    MANAGED_FIELD(noiseSettings);
    MANAGED_FIELD(stepSettings);
    MANAGED_FIELD(midpointSettings);
    MANAGED_FIELD(slopeSettings);
    MANAGED_FIELD(controlPoints);
    MANAGED_FIELD(generatorWeights);
    MANAGED_FIELD(smoothPasses);
    MANAGED_FIELD(steepSurfaceType);
    MANAGED_FIELD(steepAngle);
    MANAGED_FIELD(surfaceWeights);
    MANAGED_FIELD(terrain).Private();
    MANAGED_FIELD(editorReference).Private();
    MANAGED_METHOD(get_SampleCount);
    MANAGED_METHOD(LocalToWorld);
    MANAGED_METHOD(WorldToLocal);
    MANAGED_METHOD(GetLocalRect);
    MANAGED_METHOD(GetCorners);
    MANAGED_METHOD(GetBounds);
    MANAGED_METHOD(GetTerrain);
    MANAGED_METHOD(FindCoveredRange);
    MANAGED_METHOD(SpliceIntoTerrain);
    MANAGED_METHOD(Generate);
    MANAGED_METHOD(Smooth);
    MANAGED_METHOD(PaintSurfaces);
    MANAGED_METHOD(ClampControlPoints);
    MANAGED_METHOD(ClearEditorReference);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Random;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// The smallest positive float. It serves as a floor that keeps values above zero and as a test for
// a usable range, not as a rounding tolerance.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Drops z: the geometry tests work in the plane.
Ref<TerrainGeometry::Polygon> PolygonOf(const Ref<managed::Array<Vector3>>& corners)
{
    Ref<TerrainGeometry::Polygon> polygon = TerrainGeometry::Polygon::New(corners->GetLength());
    for (int32_t i = 0; i < corners->GetLength(); ++i)
        (*polygon)[i] = Vector2((*corners)[i].x, (*corners)[i].y);
    return polygon;
}
}  // namespace

void TerrainStamp::Construct()
{
    MonoBehaviour::Construct();
    // The group numbers must match the casts: 0 noise, 1 displacement, 2 peaks, 3 slope walk. Each
    // default is a clone, so editing one stamp's settings leaves other stamps alone.
    noiseSettings = managed::Cast<NoisePreset>(TerrainPresetTable::GetDefault(0));
    midpointSettings = managed::Cast<DisplacementPreset>(TerrainPresetTable::GetDefault(1));
    stepSettings = managed::Cast<PeakPreset>(TerrainPresetTable::GetDefault(2));
    slopeSettings = managed::Cast<SlopeWalkPreset>(TerrainPresetTable::GetDefault(3));
    controlPoints = managed::New<managed::List<Vector2>>();
    generatorWeights = FloatArray::New(4);
}

// One more than the number of intervals, since both edges carry a sample: a width of 100 at
// spacing 0.5 gives 200 intervals and 201 samples. Generate rounds the same way.
int32_t TerrainStamp::get_SampleCount() { return Mathf::RoundToInt(size.x / spacing) + 1; }

// Turns the point counterclockwise by angle, then shifts it by centre; z passes through. With
// angle 90 and centre (50, 50), local (10, 0) becomes world (50, 60).
Vector3 TerrainStamp::LocalToWorld(float x, float y, float z)
{
    const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
    return Vector3(x * c - y * s + centre.x, x * s + y * c + centre.y, z);
}

// The exact reverse of LocalToWorld, so the shift comes off before the turn is undone: with angle
// 90 and centre (50, 50), world (50, 60) returns to local (10, 0).
Vector3 TerrainStamp::WorldToLocal(float x, float y, float z)
{
    const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
    x -= centre.x;
    y -= centre.y;
    return Vector3(x * c + y * s, -x * s + y * c, z);
}

Rect TerrainStamp::GetLocalRect() { return Rect(-size.x / 2, -size.y / 2, size.x, size.y); }

// Generate depends on this order: corner 0 to 1 is its up direction and corner 0 to 3 its
// baseline.
Ref<managed::Array<Vector3>> TerrainStamp::GetCorners()
{
    const float w = size.x / 2, h = size.y / 2;
    Ref<managed::Array<Vector3>> corners = managed::Array<Vector3>::New(4);
    (*corners)[0] = LocalToWorld(-w, -h, 0);
    (*corners)[1] = LocalToWorld(-w, h, 0);
    (*corners)[2] = LocalToWorld(w, h, 0);
    (*corners)[3] = LocalToWorld(w, -h, 0);
    return corners;
}

// The axis-aligned box around the turned corners, which is larger than the rectangle unless the
// angle is a multiple of 90: a 100 by 100 stamp at 45 degrees has bounds about 141 wide.
Rect TerrainStamp::GetBounds()
{
    float xMin = FLT_MAX, yMin = FLT_MAX, xMax = -FLT_MAX, yMax = -FLT_MAX;
    Ref<managed::Array<Vector3>> corners = GetCorners();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 c = (*corners)[i];
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return Rect::FromMinMax(xMin, yMin, xMax, yMax);
}

// Looks the component up on first use and keeps it. Smooth reads the terrain field directly after
// calling this.
Ref<Terrain2D> TerrainStamp::GetTerrain()
{
    if (!terrain)
        terrain = GetComponent<Terrain2D>();
    return terrain;
}

// Takes the outermost crossings of the rectangle's outline, so nodes between them count as covered
// even where the line leaves the rectangle and comes back. With crossings on segments 2-3 and 6-7
// the result is {3, 6}. If the line cuts through within the single segment 4-5, the result is {5,
// 4}: an empty range that still marks where new nodes belong.
Ref<managed::Array<int32_t>> TerrainStamp::FindCoveredRange()
{
    Ref<managed::Array<int32_t>> range = managed::Array<int32_t>::New(2);
    (*range)[0] = (*range)[1] = -2;
    Ref<Terrain2D> ground = GetTerrain();
    const int32_t count = ground ? ground->nodes->get_Count() : 0;
    if (count == 0)
        return range;
    Ref<TerrainGeometry::Polygon> polygon = PolygonOf(GetCorners());
    auto at = [&](int32_t i) { return ground->nodes->get_Item(i)->Position(); };
    for (int32_t i = 0; i + 1 < count; ++i)
        if (TerrainGeometry::PolygonCrossesSegment(polygon, at(i), at(i + 1)))
        {
            (*range)[0] = i + 1;
            break;
        }
    // A line that starts inside has no entering crossing before its first node, so this overrides
    // whatever the scan found. The last node gets the same treatment below.
    if (TerrainGeometry::IsInsideConvex(polygon, at(0)))
        (*range)[0] = 0;
    for (int32_t n = count - 2; n >= 0; --n)
        if (TerrainGeometry::PolygonCrossesSegment(polygon, at(n), at(n + 1)))
        {
            (*range)[1] = n;
            break;
        }
    if (TerrainGeometry::IsInsideConvex(polygon, at(count - 1)))
        (*range)[1] = count - 1;
    return range;
}

// Replaces the covered nodes with the new points. An empty range, where last is first - 1, removes
// nothing and inserts before first.
void TerrainStamp::SpliceIntoTerrain(const Ref<managed::Array<Vector2>>& positions, bool replaceWhole)
{
    Ref<Terrain2D> ground = GetTerrain();
    const int32_t count = ground->nodes->get_Count();
    // On an empty line the range becomes 0 to -1, an empty one.
    if (replaceWhole || count == 0)
    {
        ground->ReplaceNodes(positions, 0, count - 1);
        return;
    }
    Ref<managed::Array<int32_t>> range = FindCoveredRange();
    int32_t first = (*range)[0], last = (*range)[1];
    // The rectangle misses the line, so the points are attached to one of its ends. The last new
    // point would join the line's start, or the first new point its end, and the shorter gap wins;
    // a tie goes to the end. For 10 nodes the range becomes {0, -1} or {10, 9}. Squared distances
    // are enough for the comparison.
    if (first == -2)
    {
        const Vector2 start = ground->nodes->get_Item(0)->Position(), end = ground->nodes->get_Item(count - 1)->Position();
        const int32_t newCount = positions->GetLength();
        const float toStart = newCount ? (start - (*positions)[newCount - 1]).get_sqrMagnitude() : 0;
        const float toEnd = newCount ? (end - (*positions)[0]).get_sqrMagnitude() : 0;
        first = toStart < toEnd ? 0 : count;
        last = first - 1;
    }
    ground->ReplaceNodes(positions, first, last);
}

bool TerrainStamp::CanGenerate(int32_t intervals)
{
    // Written as a negated conjunction so that a NaN spacing, which fails every comparison, is
    // refused too.
    if (!(Finite(size) && Finite(centre) && std::isfinite(angle) && size.x > 0 && size.y > 0 && spacing > 0))
        return false;
    // Generate divides by the interval count, and the methods divide by the sample count minus
    // one, so at least one interval is needed.
    if (intervals < 1)
        return false;
    // Samples are one more than intervals, so reaching maxNodes here already means one sample too
    // many.
    if (intervals >= TerrainConstants::maxNodes)
    {
        // Widened to 64 bits before adding one, which would overflow at the largest int.
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(
            "The terrain stamp's " + std::to_string(int64_t(intervals) + 1) + " samples are more than a terrain holds (" +
            std::to_string(TerrainConstants::maxNodes) + "): nothing generated"));
        return false;
    }
    return static_cast<bool>(GetTerrain());
}

float TerrainStamp::WeightOf(int32_t generator)
{
    // A missing weight array also counts as weight 0.
    return generatorWeights && generator < generatorWeights->GetLength() ? (*generatorWeights)[generator] : 0.0f;
}

// Each method fills the same buffer in turn, and its weighted deviation from 0.5 is added to
// heights. The outcome is a weighted mean: with weights 1 and 3 and values 0.9 and 0.5, a sample
// becomes 0.5 + 0.4 / 4 = 0.6.
void TerrainStamp::Generate()
{
    const int32_t n = Mathf::RoundToInt(size.x / spacing);
    if (!CanGenerate(n))
        return;
    // Weights count relative to their sum, so 1 and 3 act the same as 10 and 30.
    float sum = 0;
    for (int32_t k = 0; k < 4; ++k)
        sum += WeightOf(k);
    Ref<FloatArray> heights = FloatArray::New(n + 1);
    Ref<FloatArray> buffer = FloatArray::New(n + 1);
    for (int32_t j = 0; j <= n; ++j)
        (*heights)[j] = 0.5f;
    // Set once a method reports that it used the stamp's own control points. Their heights refer
    // to the rectangle, and stretching the mix to fill it would move the line off them.
    bool keepAbsolute = false;
    for (int32_t k = 0; k < 4; ++k)
    {
        const float weight = WeightOf(k);
        // A zero sum skips every method, which avoids the division below and leaves a level line
        // at half the rectangle's height.
        if (sum == 0 || weight == 0)
            continue;
        // The methods return whether their profile may be stretched. The buffer still holds the
        // previous method's values, so a method has to write every element.
        bool normalize = true;
        switch (k)
        {
        case 0: normalize = GenerateNoise(buffer); break;
        case 1: normalize = GenerateMidpoint(buffer); break;
        case 2: normalize = GenerateSteps(buffer); break;
        default: normalize = GenerateSlopeWalk(buffer); break;
        }
        // The step profile is mixed as it comes: its peaks already reach 1.
        if (normalize && k != 2)
            NormalizeProfile(buffer);
        if (!normalize)
            keepAbsolute = true;
        for (int32_t j = 0; j <= n; ++j)
            (*heights)[j] += ((*buffer)[j] - 0.5f) * weight / sum;
    }
    // Mixing narrows the range, so the result is stretched again to run from the rectangle's
    // bottom edge to its top.
    if (!keepAbsolute)
        NormalizeProfile(heights);

    Ref<managed::Array<Vector3>> c = GetCorners();
    // The left edge as a vector, as long as the rectangle is high, so a height of 1 lands on the
    // top edge at any angle.
    const Vector3 up = (*c)[1] - (*c)[0];
    Ref<managed::Array<Vector2>> positions = managed::Array<Vector2>::New(n + 1);
    for (int32_t j = 0; j <= n; ++j)
    {
        // Runs from exactly 0 to exactly 1, which puts the end samples on the left and right
        // edges. For an unrotated 100 by 100 stamp centred at (50, 50), n = 200, j = 100 and
        // height 0.25 give the point (50, 25).
        const float g = static_cast<float>(j) / static_cast<float>(n);
        const Vector3 point = (*c)[0] * (1 - g) + (*c)[3] * g + up * (*heights)[j];
        (*positions)[j] = Vector2(point.x, point.y);
    }
    SpliceIntoTerrain(positions, replaceWholeCurve);
    GetTerrain()->closed = false;
    RefreshTerrain();
}

// Run after node positions change. PaintSurfaces leaves positions alone and calls just the two
// rebuild steps.
void TerrainStamp::RefreshTerrain()
{
    Ref<Terrain2D> ground = GetTerrain();
    ground->ValidateNodes();
    ground->FitBounds();
    ground->RebuildMaterials();
    ground->RebuildMeshes();
}

// Maps the lowest value to 0 and the highest to 1 in place: 2, 3, 4 becomes 0, 0.5, 1.
void TerrainStamp::NormalizeProfile(const Ref<FloatArray>& buffer)
{
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (int32_t i = 0; i < buffer->GetLength(); ++i)
    {
        lo = std::min(lo, (*buffer)[i]);
        hi = std::max(hi, (*buffer)[i]);
    }
    // A flat or empty buffer has no range to divide by and stays as it is.
    if (!(hi - lo > kSmallest))
        return;
    for (int32_t i = 0; i < buffer->GetLength(); ++i)
        (*buffer)[i] = ((*buffer)[i] - lo) / (hi - lo);
}

bool TerrainStamp::GenerateNoise(const Ref<FloatArray>& buffer)
{
    const int32_t m = buffer->GetLength();
    // Base samples across the whole width, with one added for the far end: frequency 0.02 over
    // width 100 gives 2 + 1 = 3. The sum is done in 64 bits so the added one cannot overflow
    // before the clamp.
    const int32_t frequency =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t(Mathf::RoundToInt(noiseSettings->frequency * size.x)) + 1, 2,
                                                 FractalNoise::kMaxSamplesPerOctave));
    Ref<FractalNoise> noise = managed::New<FractalNoise>(noiseSettings->octaves, frequency, 1.0f, noiseSettings->persistence);
    noise->Generate();
    for (int32_t i = 0; i < m; ++i)
        (*buffer)[i] = noise->Sample(static_cast<float>(i) / static_cast<float>(m - 1));
    return true;
}

bool TerrainStamp::GenerateMidpoint(const Ref<FloatArray>& buffer)
{
    const int32_t m = buffer->GetLength();
    const bool ownPoints = midpointSettings->useKeyPoints;
    // Passing the list's own count adds no random points, except that fewer than two own points
    // are filled up to two. Without own points the seeds stay null.
    Ref<managed::List<Vector2>> seeds = ownPoints ? MakeControlPoints(controlPoints->get_Count(), true, 0) : nullptr;
    // A frequency at or below 0 would divide by zero: the smallest valid one seeds the ends only.
    const float segments = midpointSettings->frequency * size.x;
    // The spacing of the seeds in samples, at most the whole line: 201 samples and frequency 0.025
    // over width 100 give 201 / 2.5, rounded to 80.
    const int32_t step = segments > 0 ? std::min(Mathf::RoundToInt(static_cast<float>(m) / segments), m) : m;
    Ref<MidpointDisplacement> line = managed::New<MidpointDisplacement>(m, step, seeds, midpointSettings->roughness);
    line->Generate();
    for (int32_t i = 0; i < m; ++i)
    {
        // With own points the profile is not stretched afterwards, so the clamp is what keeps it
        // inside the rectangle.
        const float height = line->GetHeight(i);
        (*buffer)[i] = ownPoints ? Mathf::Clamp01(height) : height;
    }
    return !ownPoints;
}

bool TerrainStamp::GenerateSteps(const Ref<FloatArray>& buffer)
{
    const int32_t m = buffer->GetLength();
    // More peaks than a terrain has nodes cannot show; the bound keeps a level file's value finite.
    const int32_t count = std::clamp(Mathf::RoundToInt(stepSettings->frequency * size.x), 0, TerrainConstants::maxNodes);
    // The frequency counts peaks over the width, so 0.037 over 100 asks for 4. MakeControlPoints
    // raises a count below two to two.
    Ref<managed::List<Vector2>> points = MakeControlPoints(count, stepSettings->useKeyPoints, stepSettings->peakChance);
    Ref<PeakProfile> profile = managed::New<PeakProfile>(points, stepSettings->shapeMode, stepSettings->shapeParam);
    for (int32_t i = 0; i < m; ++i)
        (*buffer)[i] = profile->Evaluate(static_cast<float>(i) / static_cast<float>(m - 1));
    return !stepSettings->useKeyPoints;
}

// Returns points as fractions of the rectangle: the stamp's own first, in list order, then random
// ones until the target is met. Own points are all kept even when they exceed count, and the
// result is not sorted by x.
Ref<managed::List<ZelvoEngine::Vector2>> TerrainStamp::MakeControlPoints(int32_t count, bool useOwn, float raiseProbability)
{
    const Rect r = GetLocalRect();
    const int32_t target = std::max(count, 2);
    bool rescale = true;
    Ref<managed::List<Vector2>> points = managed::New<managed::List<Vector2>>();
    if (useOwn)
        for (int32_t i = 0; i < controlPoints->get_Count(); ++i)
        {
            const Vector2 v = controlPoints->get_Item(i);
            // The lower left corner maps to (0, 0) and the upper right to (1, 1); in a 100 by 100
            // stamp, local (0, 25) becomes (0.5, 0.75).
            const Vector2 normalised((v.x - r.get_xMin()) / r.width, (v.y - r.get_yMin()) / r.height);
            // An own point on the top edge already gives the profile its full height, so the
            // random points keep the heights they were drawn with.
            if (Mathf::Approximately(normalised.y, 1))
                rescale = false;
            points->Add(normalised);
        }
    const int32_t randomStart = points->get_Count();
    while (points->get_Count() < target)
    {
        const float u = Random::get_value();
        // The height is drawn only when the chance succeeds, and before x. Reordering these draws
        // would change the terrain a given random seed produces.
        const float y = u <= raiseProbability ? Random::get_value() : 0;
        const float x = Random::get_value();
        points->Add(Vector2(x, y));
    }
    if (!rescale)
        return points;
    // Only the random points are scaled, so that the tallest reaches 1: heights 0.2, 0 and 0.5
    // become 0.4, 0 and 1. Own points stay where they were placed.
    float highest = -FLT_MAX;
    for (int32_t i = randomStart; i < points->get_Count(); ++i)
        highest = std::max(highest, points->get_Item(i).y);
    // Fails when there are no random points or all of them are at 0, which leaves nothing to scale
    // and avoids dividing by zero.
    if (highest > kSmallest)
        for (int32_t i = randomStart; i < points->get_Count(); ++i)
        {
            Vector2 p = points->get_Item(i);
            p.y /= highest;
            points->set_Item(i, p);
        }
    return points;
}

// Walks from left to right with a heading in degrees, bending it at random near regularly spaced
// places and limiting how far the heights may spread. Heights start at 0.5 and may leave 0 to 1;
// Generate stretches the result.
bool TerrainStamp::GenerateSlopeWalk(const Ref<FloatArray>& buffer)
{
    const int32_t m = buffer->GetLength();
    const float w = size.x;
    const float last = static_cast<float>(m - 1);
    // Distance between bends as a fraction of the width: frequency 0.5 over width 100 gives 0.02.
    // The floor keeps the divisor in the steps below above zero.
    const float period = std::max(Mathf::Clamp01(1 / (slopeSettings->frequency * w)), kSmallest);
    (*buffer)[0] = 0.5f;
    float lo = 0.5f, hi = 0.5f, h = 0.5f, walkAngle = 0;
    for (int32_t s = 1; s < m; ++s)
    {
        const float u = std::fmod(static_cast<float>(s) / last, period);
        // Distance to the nearest bend, from 0 up to half a period. The tenth power then
        // concentrates turning there: the factor is 1 at a bend, about 0.001 a quarter period away
        // and 0 midway.
        const float v = std::min(u, period - u);
        const float turn = std::pow(1 - 2 * v / period, 10.0f);
        float a = walkAngle + (w / last) * turn * slopeSettings->slopeScale * (2 * Random::get_value() - 1);
        // Wraps the heading into -180 to 180 before limiting it, so 200 becomes -160 and then -80.
        // Staying within 80 degrees keeps the tangent below finite and moderate.
        a = std::clamp(Mathf::Repeat(a + 180, 360) - 180, -80.0f, 80.0f);
        const float candidate = h + std::tan(a * kDegToRad) / last;
        // The permitted spread grows linearly from 0 at the left edge; with a rangeFactor of 0.855
        // it reaches about 0.57 at the last sample.
        const float band = 0.5f * (static_cast<float>(s) / last) * (2.0f - slopeSettings->rangeFactor);
        // Holding the new height within band of both the highest and the lowest so far keeps the
        // total spread within band.
        h = Mathf::Clamp(candidate, hi - band, lo + band);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
        (*buffer)[s] = h;
        // After hitting the limit the walk goes level again instead of pressing on against it.
        walkAngle = h == candidate ? a : 0;
    }
    return true;
}

void TerrainStamp::Smooth()
{
    if (!GetTerrain())
        return;
    Ref<managed::Array<int32_t>> range = FindCoveredRange();
    // b is the index of the last covered node counted from first. Below 1 there is no pair of
    // nodes to work between.
    const int32_t first = (*range)[0], b = (*range)[1] - first;
    if (first == -2 || b < 1)
        return;
    std::vector<float> x(b + 1), y(b + 1), t(b + 1);
    for (int32_t i = 0; i <= b; ++i)
    {
        const Vector2 p = terrain->nodes->get_Item(first + i)->Position();
        const Vector3 local = WorldToLocal(p.x, p.y, 0);
        x[i] = local.x;
        y[i] = local.y;
    }
    // Each pass reads the previous pass's heights and writes to a copy, so the result does not
    // depend on direction. An inner height becomes half itself plus a quarter of each neighbour:
    // 0, 4, 0 turns into 0, 2, 0. The two end nodes keep their heights, which holds the join to
    // the uncovered line.
    for (int32_t pass = 0; pass < smoothPasses; ++pass)
    {
        t = y;
        for (int32_t i = 1; i < b; ++i)
            t[i] = ((y[i - 1] + y[i + 1]) / 2 + y[i]) / 2;
        std::swap(t, y);
    }
    // Only the local height has changed, so nodes move along the rectangle's up direction, not
    // necessarily world y.
    for (int32_t i = 0; i <= b; ++i)
    {
        const Vector3 world = LocalToWorld(x[i], y[i], 0);
        Ref<TerrainNode> node = terrain->nodes->get_Item(first + i);
        node->x = world.x;
        node->y = world.y;
    }
    RefreshTerrain();
}

void TerrainStamp::PaintSurfaces()
{
    Ref<Terrain2D> ground = GetTerrain();
    // Weights pair with layers by index, so lists of different length cannot be matched.
    if (!ground || surfaceWeights.IsNull() || surfaceWeights->get_Count() != ground->layers->get_Count())
        return;
    float maxWeight = -FLT_MAX;
    for (int32_t i = 0; i < surfaceWeights->get_Count(); ++i)
        maxWeight = std::max(maxWeight, surfaceWeights->get_Item(i));
    if (!(maxWeight > 0))
        return;
    // Each positive weight becomes a height limit relative to the largest, which gets 1; layers
    // with weight 0 or less are left out. Weights 1, 0, 2 give layer 0 up to 0.5 and layer 2 up to
    // 1.
    std::vector<std::pair<int32_t, float>> thresholds;
    for (int32_t i = 0; i < surfaceWeights->get_Count(); ++i)
        if (surfaceWeights->get_Item(i) > 0)
            thresholds.emplace_back(i, surfaceWeights->get_Item(i) / maxWeight);
    // Ascending order makes the first limit that reaches a node's height the tightest one. The
    // stable sort lets the lower layer index win between equal weights.
    std::stable_sort(thresholds.begin(), thresholds.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    Ref<managed::Array<int32_t>> range = FindCoveredRange();
    const int32_t first = (*range)[0], span = (*range)[1] - first;
    if (first == -2 || span < 0)
        return;
    const Rect rect = GetLocalRect();
    auto local = [&](int32_t i) {
        const Vector2 p = ground->nodes->get_Item(first + i)->Position();
        return WorldToLocal(p.x, p.y, 0);
    };
    for (int32_t i = 0; i <= span; ++i)
    {
        Ref<TerrainNode> node = ground->nodes->get_Item(first + i);
        const Vector3 p = local(i);
        // 0 on the bottom edge and 1 on the top. A covered node above the top edge meets no limit
        // and keeps its layer.
        const float t = (p.y + rect.height / 2) / rect.height;
        for (const auto& [type, value] : thresholds)
            if (value >= t)
            {
                node->layer = type;
                break;
            }
        // Runs after the height rule and overrides it. The end nodes are left out because they
        // lack a covered neighbour on one side.
        if (i > 0 && i < span)
        {
            const Vector3 before = local(i - 1), after = local(i + 1);
            const float a1 = std::atan2(p.y - before.y, p.x - before.x) * kRadToDeg;
            const float a2 = std::atan2(after.y - p.y, after.x - p.x) * kRadToDeg;
            // Both adjoining segments must be steep in the same direction. With steepAngle 45,
            // slopes of 60 and 50 qualify, while a peak with 60 and -60 keeps its height-based
            // layer.
            if ((a1 >= steepAngle && a2 >= steepAngle) || (a1 <= -steepAngle && a2 <= -steepAngle))
                node->layer = steepSurfaceType;
        }
    }
    ground->RebuildMaterials();
    ground->RebuildMeshes();
}

void TerrainStamp::ClampControlPoints()
{
    // The size is made positive before the rectangle is read: a negative one would put the minimum
    // above the maximum, which std::clamp does not allow.
    size.x = std::max(size.x, kSmallest);
    size.y = std::max(size.y, kSmallest);
    const Rect r = GetLocalRect();
    for (int32_t i = 0; i < controlPoints->get_Count(); ++i)
    {
        const Vector2 v = controlPoints->get_Item(i);
        controlPoints->set_Item(i, Vector2(std::clamp(v.x, r.get_xMin(), r.get_xMax()), std::clamp(v.y, r.get_yMin(), r.get_yMax())));
    }
}
}  // namespace Game
