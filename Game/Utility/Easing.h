#pragma once
// Easing: curves for interface animations. The quadratic easings take the elapsed time t, the start
// value b, the change c and the duration d.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class Easing final : public managed::Object
{
    MANAGED_CLASS(Easing, managed::Object)
public:
    // The point between p1 (t = 0) and p2 (t = 1) of the spline through the four points.
    static float CatmullRom(float p0, float p1, float p2, float p3, float t);
    static ZelvoEngine::Vector3 CatmullRom(ZelvoEngine::Vector3 p0, ZelvoEngine::Vector3 p1, ZelvoEngine::Vector3 p2,
                                           ZelvoEngine::Vector3 p3, float t);
    static float EaseInQuad(float t, float b, float c, float d);
    static float EaseOutQuad(float t, float b, float c, float d);
    static float EaseInOutQuad(float t, float b, float c, float d);
};
}  // namespace Game
