#pragma once
// CurveInterpolation: the x order of two points, and cosine and cubic interpolation.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class CurveInterpolation final : public managed::Object
{
    MANAGED_CLASS(CurveInterpolation, managed::Object)
public:
    static int32_t CompareByX(ZelvoEngine::Vector2 a, ZelvoEngine::Vector2 b);
    static float Cosine(float a, float b, float t);
    // Through b at t = 0 and c at t = 1, shaped by a and d.
    static float Cubic(float a, float b, float c, float d, float t);
};
}  // namespace Game
