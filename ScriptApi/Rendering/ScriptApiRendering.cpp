#include "ScriptApi/Rendering/ScriptApiRendering.h"

#include "ScriptApi/Rendering/Resolution.h"
#include "ScriptApi/Rendering/Screen.h"

const std::vector<managed::Class*>& RegisterScriptApiRenderingClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::Resolution>(),
        ZelvoEngine::Screen::StaticClass(),
    };
    return s_Classes;
}
