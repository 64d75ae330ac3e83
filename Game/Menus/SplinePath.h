#pragma once
// SplinePath: the point at t (0 to 1) on a uniform Catmull-Rom curve through a list of points (the
// end points repeated at the ends); a t a little above 1 goes on past the last point.
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class SplinePath final : public managed::Object
{
    MANAGED_CLASS(SplinePath, managed::Object)
public:
    // The zero vector for an empty list.
    static ZelvoEngine::Vector3 Evaluate(managed::Ref<managed::List<ZelvoEngine::Vector3>> points, float t);
};
}  // namespace Game
