#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"

#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "ScriptApi/IMGUI/UnhandledExceptionHandler.h"

const std::vector<managed::Class*>& RegisterScriptApiIMGUIClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Gizmos::StaticClass(),
        ZelvoEngine::UnhandledExceptionHandler::StaticClass(),
        ZelvoEngine::Input::StaticClass(),
        managed::ClassOf<ZelvoEngine::SendMouseEvents::HitInfo>(),
        ZelvoEngine::SendMouseEvents::StaticClass(),
    };
    return s_Classes;
}
