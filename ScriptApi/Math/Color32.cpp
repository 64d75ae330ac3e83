#include "ScriptApi/Math/Color32.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Text/Format.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Mono/MonoManager.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Color32> && sizeof(ZelvoEngine::Color32) == sizeof(ColorRGBA32));
static_assert(offsetof(ZelvoEngine::Color32, r) == offsetof(ColorRGBA32, r) && offsetof(ZelvoEngine::Color32, a) == offsetof(ColorRGBA32, a));

MANAGED_REGISTER(ZelvoEngine::Color32, kEngineAssemblyName, "ZelvoEngine", "Color32")
{
    MANAGED_FIELD(r);
    MANAGED_FIELD(g);
    MANAGED_FIELD(b);
    MANAGED_FIELD(a);
}

namespace ZelvoEngine {

managed::Ref<managed::String> Color32::ToString() const {
    return managed::Format("color32 ({0}, {1}, {2}, {3})", managed::Box(r), managed::Box(g), managed::Box(b), managed::Box(a));
}

}  // namespace ZelvoEngine
