#pragma once
// PeakProfile: a height profile over [0, 1] through peaks sorted by x, with a valley before,
// between and after them whose depth grows with the width of its gap; the slope between a valley
// and a peak has one of three shapes.
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class PeakProfile final : public managed::Object
{
    MANAGED_CLASS(PeakProfile, managed::Object)
public:
    using Vector2 = ZelvoEngine::Vector2;

    PeakProfile() = default;
    // Sorts the points in place. Without points the profile is 0 everywhere.
    PeakProfile(managed::Ref<managed::List<Vector2>> points, int32_t shapeMode, float shapeParam);

    // 0: straight slopes; 1: a cosine ease bent by shapeParam; 2: a quadratic rise that reaches
    // the peak early; any other mode: 0.
    float Evaluate(float x);

    managed::Ref<managed::List<Vector2>> points;
    managed::Ref<managed::List<Vector2>> valleys;
    int32_t shapeMode = 0;
    float shapeParam = 0;

private:
    void BuildValleys();
    void SetValleyHeights();
};
}  // namespace Game
