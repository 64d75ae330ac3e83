/*
 * Registers the plane type, checks its layout against the engine's, and intersects rays with it.
 */
#include "ScriptApi/Math/Plane.h"

#include "Platform/Managed/String.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/Mathf.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Plane> && sizeof(ZelvoEngine::Plane) == sizeof(::Plane));
static_assert(offsetof(ZelvoEngine::Plane, m_Normal) == offsetof(::Plane, normal) &&
              offsetof(ZelvoEngine::Plane, m_Distance) == offsetof(::Plane, distance));

MANAGED_REGISTER(ZelvoEngine::Plane, kEngineAssemblyName, "ZelvoEngine", "Plane")
{
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_Distance).Private();
}

namespace ZelvoEngine {

bool Plane::Raycast(Ray ray, float& enter) const {
    float vdot = Vector3::Dot(ray.get_direction(), m_Normal);
    // For a ray from (0, 5, 0) along (0, -1, 0) and the plane y = 0, vdot is -1 and ndot is -5, so
    // enter is 5. An origin on the plane gives 0 and so false.
    float ndot = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
    if (Mathf::Approximately(vdot, 0.0f)) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

}  // namespace ZelvoEngine
