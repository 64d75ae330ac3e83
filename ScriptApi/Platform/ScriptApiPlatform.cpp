#include "ScriptApi/Platform/ScriptApiPlatform.h"

#include "ScriptApi/Platform/Application.h"

const std::vector<managed::Class*>& RegisterScriptApiPlatformClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Application::StaticClass(),
    };
    return s_Classes;
}
