#include "ScriptApi/UI/ScriptApiUI.h"

#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/UIBehaviour.h"

const std::vector<managed::Class*>& RegisterScriptApiUIClasses()
{
    using namespace ZelvoEngine::UI;
    static const std::vector<managed::Class*> s_Classes = {
        UIBehaviour::StaticClass(),
        ComponentListPool::StaticClass(),
        InstancePool<ComponentListPool::ComponentList>::StaticClass(),
    };
    return s_Classes;
}
