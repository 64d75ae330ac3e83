#include "ScriptApi/Math/LayerMask.h"

#include "Platform/Managed/String.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCalls.h"

MANAGED_REGISTER(ZelvoEngine::LayerMask, kEngineAssemblyName, "ZelvoEngine", "LayerMask")
{
    MANAGED_FIELD(value);
}

namespace ZelvoEngine {

namespace {
const InternalCall<managed::Ref<managed::String>(int32_t)> s_LayerToName("ZelvoEngine.LayerMask::LayerToName(System.Int32)");
const InternalCall<int32_t(managed::String*)> s_NameToLayer("ZelvoEngine.LayerMask::NameToLayer(System.String)");
}  // namespace

managed::Ref<managed::String> LayerMask::LayerToName(int32_t layer) { return s_LayerToName(layer); }

int32_t LayerMask::NameToLayer(const managed::Ref<managed::String>& layerName) { return s_NameToLayer(layerName.Get()); }

int32_t LayerMask::GetMask(const managed::Ref<managed::Array<managed::Ref<managed::String>>>& layerNames) {
    int32_t mask = 0;
    for (const managed::Ref<managed::String>& name : *layerNames) {
        int32_t layer = NameToLayer(name);
        if (layer != -1) mask |= static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    }
    return mask;
}

}  // namespace ZelvoEngine
