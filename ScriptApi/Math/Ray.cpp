/*
 * Registers the ray type, checks that its layout matches the engine's, and formats it as text.
 */
#include "ScriptApi/Math/Ray.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Text/Format.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mono/MonoManager.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Ray> && sizeof(ZelvoEngine::Ray) == sizeof(::Ray));
static_assert(offsetof(ZelvoEngine::Ray, m_Origin) == offsetof(::Ray, origin) &&
              offsetof(ZelvoEngine::Ray, m_Direction) == offsetof(::Ray, direction));

MANAGED_REGISTER(ZelvoEngine::Ray, kEngineAssemblyName, "ZelvoEngine", "Ray")
{
    MANAGED_FIELD(m_Origin).Private();
    MANAGED_FIELD(m_Direction).Private();
}

namespace ZelvoEngine {

managed::Ref<managed::String> Ray::ToString() const {
    // Prints the stored direction, not the one given to the constructor: a ray built with (0, 0,
    // 5) shows the normalised (0, 0, 1).
    return managed::Format("origin {0}, direction {1}", managed::Box(m_Origin), managed::Box(m_Direction));
}

}  // namespace ZelvoEngine
