/*
 * Builds a random height line in two stages: Seed puts values at multiples of step, and Displace
 * halves the spacing until the gaps are filled. The constructor fixes the sizes both stages rely
 * on, and GetHeight is meaningful after Generate.
 */
#include "Game/Levels/MidpointDisplacement.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::MidpointDisplacement, Game::kGameImage, "", "MidpointDisplacement")
{
    builder.Sealed();
    MANAGED_FIELD(heights);
    MANAGED_FIELD(count);
    MANAGED_FIELD(step);
    MANAGED_FIELD(roughness);
    MANAGED_FIELD(keyPoints);
    MANAGED_METHOD(Generate);
    MANAGED_METHOD(GetHeight);
}

namespace Game
{
using ZelvoEngine::Mathf;
using ZelvoEngine::Random;

MidpointDisplacement::MidpointDisplacement(int32_t count_, int32_t step_, managed::Ref<managed::List<Vector2>> keyPoints_,
                                           float roughness_)
    : count(std::max(count_, 2)), roughness(roughness_), keyPoints(std::move(keyPoints_))
{
    if (count_ > kMaxCount)
        managed::Throw<managed::ArgumentOutOfRangeException>("count");
    // A count of 100 gives 128 + 1 = 129 heights.
    const int32_t length = Mathf::NextPowerOfTwo(count - 1) + 1;
    heights = managed::Array<float>::New(length);
    // length - 1 and step are both powers of two, so step divides the line evenly and the last
    // height is seeded too.
    step = std::clamp(Mathf::ClosestPowerOfTwo(std::max(step_, 1)), 1, length - 1);
}

void MidpointDisplacement::Generate()
{
    Seed();
    // With step 1 Seed has already filled each height, so there are no midpoints left.
    if (step >= 2)
        Displace();
}

void MidpointDisplacement::Seed()
{
    const int32_t length = heights->GetLength();
    for (int32_t i = 0; i < length; ++i)
        (*heights)[i] = -1.0f;
    for (int32_t i = 0; i < length; i += step)
        (*heights)[i] = Random::get_value() * 0.9f + 0.050000012f;
    if (keyPoints.IsNull())
        return;
    for (int32_t k = 0; k < keyPoints->get_Count(); ++k)
    {
        const Vector2 point = keyPoints->get_Item(k);
        // x is a fraction of the requested count, snapped to the nearest seed: count 100, step 8
        // and x 0.5 give round(6.19) * 8 = 48. Points off the array are dropped, and a later point
        // on the same index wins.
        const int32_t index = step * Mathf::RoundToInt(point.x * static_cast<float>(count - 1) / static_cast<float>(step));
        if (index >= 0 && index < length)
            (*heights)[index] = point.y;
    }
}

void MidpointDisplacement::Displace()
{
    const int32_t length = heights->GetLength();
    // Roughness 0 shrinks the offset to 0.25 per pass, roughness 1 to about 0.71.
    const float c = std::pow(2.0f, Mathf::Lerp(-2.0f, -0.5f, roughness));
    float d = c * 0.9f;
    // Wide gaps go first, since each pass averages heights set by earlier ones; step 8 runs passes
    // of 8, 4 and 2.
    for (int32_t a = step;; a /= 2)
    {
        for (int32_t g = 0; g + a < length; g += a)
            (*heights)[g + a / 2] = ((*heights)[g] + (*heights)[g + a]) / 2 + d * (Random::get_value() - 0.5f);
        d *= c;
        if (a < 4)
            break;
    }
}

float MidpointDisplacement::GetHeight(int32_t index) { return (*heights)[index]; }
}  // namespace Game
