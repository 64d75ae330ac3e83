/*
 * Stores angle and value pairs and interpolates between the two neighbours of a requested angle.
 * Evaluate scans the points in the order Add appended them and nothing sorts them, so callers must
 * add them by rising angle.
 */
#include "Game/Contraption/LiftCurve.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::LiftCurvePoint, Game::kGameImage, "", "LiftCurvePoint")
{
    MANAGED_FIELD(angle);
    MANAGED_FIELD(value);
}

MANAGED_REGISTER(Game::LiftCurve, Game::kGameImage, "", "LiftCurve")
{
    MANAGED_FIELD(points);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Evaluate);
}

namespace Game
{
void LiftCurve::Construct() { points = managed::New<managed::List<managed::Ref<LiftCurvePoint>>>(); }

void LiftCurve::Add(float angle, float value)
{
    managed::Ref<LiftCurvePoint> point = managed::New<LiftCurvePoint>();
    point->angle = angle;
    point->value = value;
    points->Add(point);
}

float LiftCurve::Evaluate(float angle)
{
    const int32_t count = points->get_Count();
    if (count < 2)
        return 0;
    const LiftCurvePoint& first = *points->get_Item(0);
    const LiftCurvePoint& last = *points->get_Item(count - 1);
    if (angle < first.angle)
        return first.value;
    if (angle > last.angle)
        return last.value;
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const LiftCurvePoint& a = *points->get_Item(i);
        const LiftCurvePoint& b = *points->get_Item(i + 1);
        // With points (0, 0) and (10, 1), angle 4 gives the fraction 0.4 and the value 0.4. The
        // equal-angle case avoids a division by zero; in an ordered list it is reached only when
        // the first two points share an angle, as otherwise the segment before matches first.
        if (a.angle <= angle && angle <= b.angle)
            return b.angle > a.angle ? ZelvoEngine::Mathf::Lerp(a.value, b.value, (angle - a.angle) / (b.angle - a.angle))
                                     : a.value;
    }
    // An angle that is not a number lies between no points.
    return 0;
}
}  // namespace Game
