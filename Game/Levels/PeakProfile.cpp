/*
 * Builds a height curve from a list of peaks and samples it. The constructor sorts the peaks,
 * BuildValleys adds one more valley than there are peaks with negative gap widths in y, and
 * SetValleyHeights turns those widths into heights. Evaluate then blends between the valley and
 * the peak around x. The valleys are computed once, so later changes to points do not move them.
 */
#include "Game/Levels/PeakProfile.h"

#include <cfloat>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/CurveInterpolation.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::PeakProfile, Game::kGameImage, "", "PeakProfile")
{
    builder.Sealed();
    MANAGED_FIELD(points);
    MANAGED_FIELD(valleys);
    MANAGED_FIELD(shapeMode);
    MANAGED_FIELD(shapeParam);
    MANAGED_METHOD(Evaluate);
}

namespace Game
{
using ZelvoEngine::Mathf;
constexpr float kPi = 3.1415927f;

PeakProfile::PeakProfile(managed::Ref<managed::List<Vector2>> points_, int32_t shapeMode_, float shapeParam_)
    : points(std::move(points_)), valleys(managed::New<managed::List<Vector2>>()), shapeMode(shapeMode_), shapeParam(shapeParam_)
{
    // The valleys stay empty, and Evaluate returns 0.
    if (points.IsNull() || points->get_Count() == 0)
        return;
    points->Sort(managed::Comparison<Vector2>::FromFunction(&CurveInterpolation::CompareByX));
    BuildValleys();
    SetValleyHeights();
}

// A valley's y is first minus the width of its gap: the whole gap at the ends, half between peaks.
void PeakProfile::BuildValleys()
{
    const int32_t count = points->get_Count();
    // Peaks at x 0.2 and 0.6 give the valleys (0, -0.2), (0.4, -0.2) and (1, -0.4).
    valleys->Add(Vector2(0, -points->get_Item(0).x));
    for (int32_t i = 1; i < count; ++i)
    {
        const Vector2 a = points->get_Item(i - 1), b = points->get_Item(i);
        valleys->Add(Vector2((a.x + b.x) / 2, -std::fabs(b.x - a.x) / 2));
    }
    valleys->Add(Vector2(1, -(1 - points->get_Item(count - 1).x)));
}

void PeakProfile::SetValleyHeights()
{
    const int32_t last = valleys->get_Count() - 1;
    float widest = FLT_MAX;
    for (int32_t k = 0; k <= last; ++k)
        widest = std::fmin(widest, valleys->get_Item(k).y);
    for (int32_t k = 0; k <= last; ++k)
    {
        Vector2 valley = valleys->get_Item(k);
        // 0 for the widest gap and nearer 1 the narrower the gap: with widths 0.2, 0.2 and 0.4 the
        // depths are 0.5, 0.5 and 0, so the widest gap drops to height 0.
        const float depth = (valley.y - widest) / -widest;
        const bool inner = k > 0 && k < last;
        const float lower = inner ? std::fmin(points->get_Item(k - 1).y, points->get_Item(k).y) : 0;
        // An end valley is bounded by its only neighbour, an inner one by the lower of its two.
        // The final peak has index last - 1.
        const float bound = k == 0 ? points->get_Item(0).y : (k == last ? points->get_Item(last - 1).y : lower);
        float h = depth * bound;
        if (shapeMode == 0)
        {
            // A shapeParam of 0.5 leaves h as it is, and 0 flattens all valleys to 0. Towards 1,
            // inner valleys rise to their lower peak while the end valleys stay.
            if (shapeParam <= 0.5f)
                h *= 2 * shapeParam;
            else if (inner)
                h = Mathf::Lerp(h, lower, (shapeParam - 0.5f) * 2);
        }
        // A gap of width 0 everywhere leaves 0 / 0: the valley then sits at the peaks' height.
        valley.y = std::isnan(h) ? bound : h;
        valleys->set_Item(k, valley);
    }
}

float PeakProfile::Evaluate(float x)
{
    const int32_t count = points.IsNull() ? 0 : points->get_Count();
    // Valley i lies just before peak i, so the lookup below needs exactly one valley more than
    // peaks.
    if (count == 0 || valleys->get_Count() != count + 1)
        return 0;
    int32_t i = 0;
    // Finds the first peak strictly right of x; a peak exactly at x is passed.
    while (i < count && !(points->get_Item(i).x > x))
        ++i;
    Vector2 valley, peak;
    if (i == count)
    {
        valley = valleys->get_Item(count);
        peak = points->get_Item(count - 1);
    }
    else
    {
        valley = valleys->get_Item(i);
        // Left of the valley the slope still belongs to the previous peak. With peaks at 0.2 and
        // 0.6, x = 0.3 uses the valley at 0.4 and the peak at 0.2, so t is 0.5.
        peak = x < valley.x && i > 0 ? points->get_Item(i - 1) : points->get_Item(i);
    }
    float t = (x - valley.x) / (peak.x - valley.x);
    // Happens when x, valley and peak coincide, such as x = 1 with the last peak at 1.
    if (std::isnan(t))
        t = 0;
    switch (shapeMode)
    {
    case 0:
        return Mathf::Lerp(valley.y, peak.y, t);
    case 1:
    {
        const float k = Mathf::Lerp(0.6f, 2.5f, shapeParam);
        // v falls from 1 at the valley to 0 at the peak, so the sine term below rises from 0 to 1.
        const float v = std::pow(1 - t, k);
        return valley.y + (peak.y - valley.y) * (std::sin((1 - v) * kPi - kPi / 2) + 1) / 2;
    }
    case 2:
    {
        // With shapeParam 1 the peak height is reached at t = 0.25 and held from there; with 0
        // only at t = 1.
        const float u = t * Mathf::Lerp(1, 4.0f, shapeParam);
        return u > 1 ? peak.y : valley.y + u * u * (peak.y - valley.y);
    }
    default:
        return 0;
    }
}
}  // namespace Game
