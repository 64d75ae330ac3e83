/*
 * Keeps the points of a Bezier chain and evaluates it. Evaluate maps t to a segment and a fraction
 * within it, then blends that segment's two points and the handles facing each other.
 */
#include "Game/Utility/ShapePointList.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::ShapePointList, Game::kGameImage, "", "ShapePointList")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(points);
    MANAGED_METHOD(Count);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(AddSmooth);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(RemoveAt);
    MANAGED_METHOD(Flatten);
    MANAGED_METHOD_OVERLOAD(Evaluate, ZelvoEngine::Vector3 (Self::*)(bool, float));
    MANAGED_METHOD_OVERLOAD(Evaluate, ZelvoEngine::Vector3 (Self::*)(bool, float, ZelvoEngine::Vector3));
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Vector3;

namespace
{
Vector3 Flattened(Vector3 v, ShapePlane plane)
{
    switch (plane)
    {
    case ShapePlane::XY: return Vector3(v.x, v.y, 0);
    case ShapePlane::XZ: return Vector3(v.x, 0, v.z);
    case ShapePlane::YZ: return Vector3(0, v.y, v.z);
    }
    return v;
}
}  // namespace

void ShapePointList::Construct() { points = managed::New<managed::List<Ref<ShapePoint>>>(); }

int32_t ShapePointList::Count() { return points.IsNull() ? 0 : points->get_Count(); }

Ref<ShapePoint> ShapePointList::Get(int32_t index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return points->get_Item(index);
}

Ref<ShapePoint> ShapePointList::AddSmooth(Vector3 position, Vector3 handle) { return Add(position, handle, -handle); }

Ref<ShapePoint> ShapePointList::Add(Vector3 position, Vector3 outHandle, Vector3 inHandle)
{
    Ref<ShapePoint> point = managed::New<ShapePoint>(position, outHandle, inHandle);
    points->Add(point);
    return point;
}

// Unlike Get, this checks neither the list nor the index before the call.
void ShapePointList::RemoveAt(int32_t index) { points->RemoveAt(index); }

void ShapePointList::Flatten(ShapePlane plane)
{
    for (int32_t i = 0; i < Count(); ++i)
    {
        Ref<ShapePoint> point = points->get_Item(i);
        // Points are changed in place, so anyone holding one sees the flattened values.
        point->Set(Flattened(point->position, plane), Flattened(point->outHandle, plane), Flattened(point->inHandle, plane));
    }
}

Vector3 ShapePointList::Evaluate(bool closed, float t) { return Evaluate(closed, t, Vector3(0, 0, 0)); }

Vector3 ShapePointList::Evaluate(bool closed, float t, Vector3 offset)
{
    const int32_t n = Count();
    if (n <= 1)
        return Vector3(0, 0, 0);
    // NaN is replaced first because comparisons with it fail and it could pass through a clamp.
    const float u = Mathf::Clamp01(std::isnan(t) ? 0.0f : t);
    const int32_t segments = closed ? n : n - 1;
    // Four closed points make four segments: t = 0.625 gives 2.5, halfway from point 2 to point 3.
    const float scaled = u / (1.0f / static_cast<float>(segments));
    const int32_t last = segments - 1;
    int32_t i = last;
    float f = 1;
    // At t = 1 the fraction would come out as 0 and, with the index clamped, give the start of the
    // last segment. The preset i and f give its end instead.
    if (!Mathf::Approximately(u, 1))
    {
        i = std::clamp(Mathf::FloorToInt(scaled), 0, last);
        f = std::fmod(scaled, 1.0f);
    }
    // Only a closed chain's last segment wraps: with four points, t = 0.875 gives i = 3 and j = 0.
    const int32_t j = i + 1 >= n ? 0 : i + 1;
    const Ref<ShapePoint> a = points->get_Item(i), b = points->get_Item(j);
    const Vector3 p0 = a->position, c1 = p0 + a->outHandle, p1 = b->position, c2 = p1 + b->inHandle;
    const float g = 1 - f;
    // The cubic Bernstein weights add up to 1, so the offset is added once, outside them.
    return p0 * (g * g * g) + c1 * (3 * f * g * g) + c2 * (3 * f * f * g) + p1 * (f * f * f) + offset;
}
}  // namespace Game
