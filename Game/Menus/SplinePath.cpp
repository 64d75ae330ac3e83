/*
 * Maps t over the whole list to one segment and the fraction within it, then leaves the blending
 * of four neighbouring points to Easing.
 */
#include "Game/Menus/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/Easing.h"

MANAGED_REGISTER(Game::SplinePath, Game::kGameImage, "", "SplinePath")
{
    // Abstract and sealed together are how .NET metadata marks a static class.
    builder.Abstract().Sealed();
    MANAGED_METHOD(Evaluate);
}

namespace Game
{
ZelvoEngine::Vector3 SplinePath::Evaluate(managed::Ref<managed::List<ZelvoEngine::Vector3>> points, float t)
{
    if (!points || points->get_Count() == 0)
        return ZelvoEngine::Vector3::get_zero();
    const int32_t n = points->get_Count() - 1;
    // With four points n is 3, so t = 0.5 gives c = 1.5: segment 1, fraction 0.5, points 0 to 3.
    // At t = 1 the fraction is 0 and the result is the last point.
    const float c = static_cast<float>(n) * t;
    const int32_t i = static_cast<int32_t>(std::floor(c));
    // Clamping repeats the end points, so a single point also works: every index becomes 0.
    auto at = [&](int32_t index) { return points->get_Item(std::clamp(index, 0, n)); };
    return Easing::CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), c - static_cast<float>(i));
}
}  // namespace Game
