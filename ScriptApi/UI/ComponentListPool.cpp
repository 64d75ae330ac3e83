#include "ScriptApi/UI/ComponentListPool.h"

MANAGED_REGISTER(ZelvoEngine::UI::ComponentListPool, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ComponentListPool")
{
    builder.Sealed();
    MANAGED_METHOD(Get);
    MANAGED_METHOD(Release);
}

namespace ZelvoEngine::UI {

namespace {
void ClearList(managed::Ref<ComponentListPool::ComponentList> list) { list->Clear(); }
}  // namespace

InstancePool<ComponentListPool::ComponentList>& ComponentListPool::Pool()
{
    static managed::Ref<InstancePool<ComponentList>> s_Pool = managed::New<InstancePool<ComponentList>>(
        managed::Ref<InstancePool<ComponentList>::Action>(),
        InstancePool<ComponentList>::Action::FromFunction(&ClearList));
    return *s_Pool;
}

managed::Ref<ComponentListPool::ComponentList> ComponentListPool::Get() { return Pool().Get(); }

void ComponentListPool::Release(managed::Ref<ComponentList> list) { Pool().Release(std::move(list)); }

}  // namespace ZelvoEngine::UI
