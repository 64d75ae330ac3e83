#include "ScriptApi/Animation/ScriptApiAnimation.h"

#include "ScriptApi/Animation/AudioListener.h"

const std::vector<managed::Class*>& RegisterScriptApiAnimationClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::AudioListener::StaticClass(),
    };
    return s_Classes;
}
