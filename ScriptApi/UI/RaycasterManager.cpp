/*
 * Keeps one shared list of raycasters that adding and removing both reach through GetRaycasters.
 * Callers get the live list, so changing it changes the registry.
 */
#include "ScriptApi/UI/RaycasterManager.h"

MANAGED_REGISTER(ZelvoEngine::UI::RaycasterManager, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "RaycasterManager")
{
    // Abstract and sealed together mark a static class in .NET metadata.
    builder.Abstract().Sealed();
    MANAGED_METHOD(AddRaycaster);
    MANAGED_METHOD(RemoveRaycasters);
    MANAGED_METHOD(GetRaycasters);
}

namespace ZelvoEngine::UI {

managed::Ref<RaycasterManager::RaycasterList> RaycasterManager::GetRaycasters()
{
    static managed::Ref<RaycasterList> s_Raycasters = managed::New<RaycasterList>();
    return s_Raycasters;
}

void RaycasterManager::AddRaycaster(managed::Ref<BaseRaycaster> raycaster)
{
    managed::Ref<RaycasterList> raycasters = GetRaycasters();
    // Keeping entries unique means one removal is enough.
    if (raycasters->Contains(raycaster)) return;
    raycasters->Add(std::move(raycaster));
}

void RaycasterManager::RemoveRaycasters(managed::Ref<BaseRaycaster> raycaster)
{
    managed::Ref<RaycasterList> raycasters = GetRaycasters();
    if (raycasters->Contains(raycaster)) raycasters->Remove(raycaster);
}

}  // namespace ZelvoEngine::UI
