#pragma once
// Bounds: an axis-aligned box as its centre and extents (half sizes), the engine's AABB layout.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Bounds {
    MANAGED_VALUE_TYPE(Bounds)
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 get_center() const { return center; }
    void set_center(Vector3 value) { center = value; }
    Vector3 get_extents() const { return extents; }
    void set_extents(Vector3 value) { extents = value; }
    Vector3 get_size() const { return extents * 2.0f; }
    void set_size(Vector3 value) { extents = value * 0.5f; }
    Vector3 get_min() const { return center - extents; }
    void set_min(Vector3 value) { SetMinMax(value, get_max()); }
    Vector3 get_max() const { return center + extents; }
    void set_max(Vector3 value) { SetMinMax(get_min(), value); }
    void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    void Expand(float amount);
    void Expand(Vector3 amount);
    // Touching boxes intersect; a NaN makes it false.
    bool Intersects(Bounds bounds) const;

    // Engine queries: the closed box test, the squared distance (0 inside) and the ray test,
    // whose distance is negative when the ray starts inside.
    bool Contains(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    bool IntersectRay(Ray ray) const;
    bool IntersectRay(Ray ray, float& distance) const;
    static bool Internal_Contains(Bounds bounds, Vector3 point);
    static float Internal_SqrDistance(Bounds bounds, Vector3 point);
    static bool Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static bool INTERNAL_CALL_Internal_Contains(Bounds& bounds, Vector3& point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds& bounds, Vector3& point);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);

    managed::Ref<managed::String> ToString() const;
    managed::Ref<managed::String> ToString(const managed::Ref<managed::String>& format) const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

// Centres and extents by the Vector3 near-equality; != is its negation.
inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace ZelvoEngine
