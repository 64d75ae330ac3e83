#pragma once
// The pool of lists of components that UI code fills with component lookups: get a list, fill
// it, use it, release it once. A released list comes back empty and keeps its capacity.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/UI/InstancePool.h"

namespace ZelvoEngine::UI {

class ComponentListPool final : public managed::Object {
    MANAGED_CLASS(ComponentListPool, managed::Object)
public:
    using ComponentList = managed::List<managed::Ref<Component>>;

    static managed::Ref<ComponentList> Get();
    static void Release(managed::Ref<ComponentList> list);
    static InstancePool<ComponentList>& Pool();
};

}  // namespace ZelvoEngine::UI
