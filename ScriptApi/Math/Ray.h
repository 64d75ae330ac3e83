#pragma once
// Ray: an origin and a direction, the engine's Ray layout. The constructor normalises the direction.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Ray {
    MANAGED_VALUE_TYPE(Ray)
    Vector3 m_Origin;
    Vector3 m_Direction;

    constexpr Ray() = default;
    // A direction of length 1e-5 or less becomes the zero vector.
    Ray(Vector3 origin, Vector3 direction) : m_Origin(origin), m_Direction(Vector3::Normalize(direction)) {}

    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }

    managed::Ref<managed::String> ToString() const;
};

}  // namespace ZelvoEngine
