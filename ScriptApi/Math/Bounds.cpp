#include "ScriptApi/Math/Bounds.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Text/Format.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Bounds> && sizeof(ZelvoEngine::Bounds) == sizeof(AABB));
static_assert(offsetof(ZelvoEngine::Bounds, center) == offsetof(AABB, center) &&
              offsetof(ZelvoEngine::Bounds, extents) == offsetof(AABB, extents));

MANAGED_REGISTER(ZelvoEngine::Bounds, kEngineAssemblyName, "ZelvoEngine", "Bounds")
{
    MANAGED_FIELD(center);
    MANAGED_FIELD(extents);
}

namespace ZelvoEngine {

namespace {
const InternalCall<bool(AABB*, Vector3f*)> s_BoundsContains("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_Contains(ZelvoEngine.Bounds&,ZelvoEngine.Vector3&)");
const InternalCall<float(AABB*, Vector3f*)> s_BoundsSqrDistance("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(ZelvoEngine.Bounds&,ZelvoEngine.Vector3&)");
const InternalCall<bool(::Ray*, AABB*, float*)> s_BoundsIntersectRay("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(ZelvoEngine.Ray&,ZelvoEngine.Bounds&,System.Single&)");
}  // namespace

void Bounds::Encapsulate(Vector3 point) {
    Vector3 min = get_min(), max = get_max();
    SetMinMax(Vector3::Min(min, point), Vector3::Max(max, point));
}

void Bounds::Encapsulate(Bounds bounds) {
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
    amount *= 0.5f;
    extents = Vector3(extents.x + amount, extents.y + amount, extents.z + amount);
}

void Bounds::Expand(Vector3 amount) { extents = extents + amount * 0.5f; }

bool Bounds::Intersects(Bounds bounds) const {
    Vector3 min = get_min(), max = get_max(), otherMin = bounds.get_min(), otherMax = bounds.get_max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y && min.z <= otherMax.z &&
           max.z >= otherMin.z;
}

bool Bounds::Contains(Vector3 point) const { return Internal_Contains(*this, point); }
float Bounds::SqrDistance(Vector3 point) const { return Internal_SqrDistance(*this, point); }

bool Bounds::IntersectRay(Ray ray) const {
    float discarded = 0;
    Bounds copy = *this;
    return Internal_IntersectRay(ray, copy, discarded);
}

bool Bounds::IntersectRay(Ray ray, float& distance) const {
    Bounds copy = *this;
    return Internal_IntersectRay(ray, copy, distance);
}

bool Bounds::Internal_Contains(Bounds bounds, Vector3 point) { return INTERNAL_CALL_Internal_Contains(bounds, point); }
float Bounds::Internal_SqrDistance(Bounds bounds, Vector3 point) { return INTERNAL_CALL_Internal_SqrDistance(bounds, point); }
bool Bounds::Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance) {
    return INTERNAL_CALL_Internal_IntersectRay(ray, bounds, distance);
}

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& bounds, Vector3& point) {
    AABB box = ToEngine(bounds);
    Vector3f enginePoint = ToEngine(point);
    return s_BoundsContains(&box, &enginePoint);
}

float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds& bounds, Vector3& point) {
    AABB box = ToEngine(bounds);
    Vector3f enginePoint = ToEngine(point);
    return s_BoundsSqrDistance(&box, &enginePoint);
}

bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance) {
    ::Ray engineRay = ToEngine(ray);
    AABB box = ToEngine(bounds);
    float engineDistance = distance;
    bool hit = s_BoundsIntersectRay(&engineRay, &box, &engineDistance);
    distance = engineDistance;
    return hit;
}

namespace {
constexpr const char* kBoundsFormat = "center {0}, extents {1}";
}

managed::Ref<managed::String> Bounds::ToString() const {
    return managed::Format(kBoundsFormat, managed::Box(center), managed::Box(extents));
}

managed::Ref<managed::String> Bounds::ToString(const managed::Ref<managed::String>& format) const {
    return managed::Format(kBoundsFormat, center.ToString(format), extents.ToString(format));
}

int32_t Bounds::GetHashCode() const { return center.GetHashCode() ^ detail::HashShl(extents.GetHashCode(), 2); }

bool Bounds::Equals(managed::Object* other) const {
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Bounds that = managed::Unbox<Bounds>(other);
    return center.Equals(managed::Box(that.center).Get()) && extents.Equals(managed::Box(that.extents).Get());
}

}  // namespace ZelvoEngine
