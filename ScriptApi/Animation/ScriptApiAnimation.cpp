#include "ScriptApi/Animation/ScriptApiAnimation.h"

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/AudioListener.h"
#include "ScriptApi/Animation/Keyframe.h"
#include "ScriptApi/Animation/WrapMode.h"

const std::vector<managed::Class*>& RegisterScriptApiAnimationClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::WrapMode>(),
        ZelvoEngine::Keyframe::StaticClass(),
        ZelvoEngine::AnimationCurve::StaticClass(),
        ZelvoEngine::AudioListener::StaticClass(),
    };
    return s_Classes;
}
