#include "ScriptApi/Core/ScriptApiCore.h"

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/YieldInstructions.h"

const std::vector<managed::Class*>& RegisterScriptApiCoreClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Object::StaticClass(),           ZelvoEngine::Component::StaticClass(),
        ZelvoEngine::Behaviour::StaticClass(),        ZelvoEngine::MonoBehaviour::StaticClass(),
        ZelvoEngine::ScriptableObject::StaticClass(), ZelvoEngine::WaitInstruction::StaticClass(),
        ZelvoEngine::WaitForSeconds::StaticClass(),   ZelvoEngine::WaitForFixedUpdate::StaticClass(),
        ZelvoEngine::WaitForEndOfFrame::StaticClass(), ZelvoEngine::Coroutine::StaticClass(),
        ZelvoEngine::AsyncOperation::StaticClass(),
    };
    return s_Classes;
}

managed::Image* OpenEngineAssembly()
{
    RegisterScriptApiCoreClasses();
    return managed::Image::Get(ZelvoEngine::kEngineImage);
}
