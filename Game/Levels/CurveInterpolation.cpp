/*
 * Orders points by x and blends between values with a cosine ease or a cubic shaped by four
 * values.
 */
#include "Game/Levels/CurveInterpolation.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CurveInterpolation, Game::kGameImage, "", "CurveInterpolation")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(CompareByX);
    MANAGED_METHOD(Cosine);
    MANAGED_METHOD(Cubic);
}

namespace Game
{
int32_t CurveInterpolation::CompareByX(ZelvoEngine::Vector2 a, ZelvoEngine::Vector2 b)
{
    return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
}

float CurveInterpolation::Cosine(float a, float b, float t)
{
    // The weight s goes from 0 at t = 0 to 1 at t = 1, flat at both ends.
    const float s = (1.0f - std::cos(t * 3.1415927f)) / 2.0f;
    return a * (1.0f - s) + b * s;
}

float CurveInterpolation::Cubic(float a, float b, float c, float d, float t)
{
    // With a, b, c, d = 0, 1, 2, 3 the coefficients are p = 2, q = -3, r = 2, so t = 1 gives 2 - 3
    // + 2 + 1 = 2, which is c.
    const float p = (d - c) - (a - b);
    const float q = (a - b) - p;
    const float r = c - a;
    return p * t * t * t + q * t * t + r * t + b;
}
}  // namespace Game
