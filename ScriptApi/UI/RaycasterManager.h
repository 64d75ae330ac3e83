#pragma once
// RaycasterManager: the raycasters that are enabled, in the order they were enabled.
#include "Platform/Managed/List.h"
#include "ScriptApi/UI/BaseRaycaster.h"

namespace ZelvoEngine::UI {

class RaycasterManager final : public managed::Object {
    MANAGED_CLASS(RaycasterManager, managed::Object)
public:
    using RaycasterList = managed::List<managed::Ref<BaseRaycaster>>;

    // Appends the raycaster unless it is there already.
    static void AddRaycaster(managed::Ref<BaseRaycaster> raycaster);
    // Removes the raycaster if it is there.
    static void RemoveRaycasters(managed::Ref<BaseRaycaster> raycaster);
    // The registry itself.
    static managed::Ref<RaycasterList> GetRaycasters();
};

}  // namespace ZelvoEngine::UI
