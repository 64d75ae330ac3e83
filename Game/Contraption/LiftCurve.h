#pragma once
// LiftCurve: a wing's lift coefficient over the angle of attack, as a piecewise-linear curve of
// points added in increasing angle order. Outside its range it holds its end values; with fewer
// than two points it gives 0.
#include "Platform/Managed/List.h"
#include "Platform/Managed/Object.h"

namespace Game
{
class LiftCurvePoint final : public managed::Object
{
    MANAGED_CLASS(LiftCurvePoint, managed::Object)
public:
    float angle = 0;
    float value = 0;
};

class LiftCurve final : public managed::Object
{
    MANAGED_CLASS(LiftCurve, managed::Object)
public:
    managed::Ref<managed::List<managed::Ref<LiftCurvePoint>>> points;

    void Construct();
    void Add(float angle, float value);
    float Evaluate(float angle);
};
}  // namespace Game
