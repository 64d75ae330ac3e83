/*
 * Pure functions of their arguments with no shared state. The quadratic easings divide by the
 * duration, so d must not be zero, and t is not clamped to it.
 */
#include "Game/Utility/Easing.h"

#include "Game/Framework/GameScripts.h"

namespace
{
using FloatSpline = float (*)(float, float, float, float, float);
using PointSpline = ZelvoEngine::Vector3 (*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3, ZelvoEngine::Vector3,
                                             ZelvoEngine::Vector3, float);
}  // namespace

MANAGED_REGISTER(Game::Easing, Game::kGameImage, "", "Easing")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD_OVERLOAD(CatmullRom, FloatSpline);
    MANAGED_METHOD_OVERLOAD(CatmullRom, PointSpline);
    MANAGED_METHOD(EaseInQuad);
    MANAGED_METHOD(EaseOutQuad);
    MANAGED_METHOD(EaseInOutQuad);
}

namespace Game
{
float Easing::CatmullRom(float p0, float p1, float p2, float p3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    // The weights sum to 1 and the curve passes through p1 and p2: for points 0, 0, 10, 10 and t =
    // 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625, giving 5.
    return 0.5f * ((-t3 + 2 * t2 - t) * p0 + (3 * t3 - 5 * t2 + 2) * p1 + (-3 * t3 + 4 * t2 + t) * p2 + (t3 - t2) * p3);
}

ZelvoEngine::Vector3 Easing::CatmullRom(ZelvoEngine::Vector3 p0, ZelvoEngine::Vector3 p1, ZelvoEngine::Vector3 p2,
                                        ZelvoEngine::Vector3 p3, float t)
{
    return ZelvoEngine::Vector3(CatmullRom(p0.x, p1.x, p2.x, p3.x, t), CatmullRom(p0.y, p1.y, p2.y, p3.y, t),
                                CatmullRom(p0.z, p1.z, p2.z, p3.z, t));
}

float Easing::EaseInQuad(float t, float b, float c, float d)
{
    const float s = t / d;
    return c * s * s + b;
}

float Easing::EaseOutQuad(float t, float b, float c, float d)
{
    const float s = t / d;
    return -c * s * (s - 2) + b;
}

float Easing::EaseInOutQuad(float t, float b, float c, float d)
{
    // s runs from 0 to 2, and both halves meet at b + c / 2 when s is 1. With b = 0, c = 10, d =
    // 4, t = 1 gives 1.25 and t = 3 gives 8.75.
    const float s = t / (d / 2);
    if (s < 1)
        return c / 2 * s * s + b;
    return -c / 2 * ((s - 1) * (s - 3) - 1) + b;
}
}  // namespace Game
