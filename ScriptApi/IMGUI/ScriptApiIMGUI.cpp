#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"

#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/Touch.h"
#include "ScriptApi/IMGUI/TouchPhase.h"

const std::vector<managed::Class*>& RegisterScriptApiIMGUIClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::TouchPhase>(),
        managed::ClassOf<ZelvoEngine::Touch>(),
        ZelvoEngine::Input::StaticClass(),
    };
    return s_Classes;
}
