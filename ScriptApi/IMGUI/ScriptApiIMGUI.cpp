#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"

#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/IMGUI/UnhandledExceptionHandler.h"

const std::vector<managed::Class*>& RegisterScriptApiIMGUIClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Gizmos::StaticClass(),
        ZelvoEngine::UnhandledExceptionHandler::StaticClass(),
    };
    return s_Classes;
}
