#pragma once
// Plane: the points p with Dot(normal, p) + distance = 0, the engine's Plane layout.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Plane {
    MANAGED_VALUE_TYPE(Plane)
    Vector3 m_Normal;
    float m_Distance = 0;

    constexpr Plane() = default;
    // The distance is taken with the normal as passed, before it is normalised: the plane passes
    // through inPoint when inNormal has unit length.
    Plane(Vector3 inNormal, Vector3 inPoint)
        : m_Normal(Vector3::Normalize(inNormal)), m_Distance(-Vector3::Dot(inNormal, inPoint)) {}

    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    // Whether the ray meets the plane ahead of its origin; enter is the distance along the ray
    // (0 for a ray parallel to the plane, negative when the plane is behind).
    bool Raycast(Ray ray, float& enter) const;
};

}  // namespace ZelvoEngine
