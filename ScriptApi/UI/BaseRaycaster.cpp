/*
 * Ties a raycaster's place in RaycasterManager to its enabled state: OnEnable adds the component
 * and OnDisable takes it out, so a disabled raycaster is no longer registered.
 */
#include "ScriptApi/UI/BaseRaycaster.h"

#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/RaycasterManager.h"

MANAGED_REGISTER(ZelvoEngine::UI::BaseRaycaster, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "BaseRaycaster")
{
    builder.Abstract();
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
    // The header marks get_priority as deprecated, and naming it here to register it would raise
    // that warning. The suppression covers this one registration.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
    MANAGED_METHOD(get_priority).Virtual();
    _Pragma("GCC diagnostic pop")
    MANAGED_METHOD(get_sortOrderPriority).Virtual();
    MANAGED_METHOD(get_renderOrderPriority).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
}

namespace ZelvoEngine::UI {

void BaseRaycaster::OnEnable()
{
    RaycasterManager::AddRaycaster(managed::Ref<BaseRaycaster>(this));
}

void BaseRaycaster::OnDisable()
{
    RaycasterManager::RemoveRaycasters(managed::Ref<BaseRaycaster>(this));
}

}  // namespace ZelvoEngine::UI
