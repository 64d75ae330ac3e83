/*
 * Gathers the managed classes for animation and audio into one list for the engine's image.
 * Building the list calls StaticClass or ClassOf for each type, which ties their registrations
 * into the program; the members of Animation are then added by a separate call. A new class here
 * needs both its header and an entry in the list.
 */
#include "ScriptApi/Animation/ScriptApiAnimation.h"

#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Animation/AnimationMembers.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Animation/AnimationStateEnumerator.h"
#include "ScriptApi/Animation/PlayMode.h"
#include "ScriptApi/Animation/AnimationInfo.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"
#include "ScriptApi/Animation/HumanBone.h"
#include "ScriptApi/Animation/SkeletonBone.h"
#include "ScriptApi/Animation/AudioListener.h"
#include "ScriptApi/Animation/Keyframe.h"
#include "ScriptApi/Animation/WrapMode.h"

const std::vector<managed::Class*>& RegisterScriptApiAnimationClasses()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later calls give the same list. WrapMode and PlayMode are enums without a
    // StaticClass member, hence ClassOf.
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::WrapMode>(),
        ZelvoEngine::Keyframe::StaticClass(),
        ZelvoEngine::AnimationCurve::StaticClass(),
        ZelvoEngine::AudioListener::StaticClass(),
        ZelvoEngine::RuntimeAnimatorController::StaticClass(),
        ZelvoEngine::Animator::StaticClass(),
        ZelvoEngine::AnimatorStateInfo::StaticClass(),
        ZelvoEngine::AnimatorTransitionInfo::StaticClass(),
        ZelvoEngine::SkeletonBone::StaticClass(),
        ZelvoEngine::HumanLimit::StaticClass(),
        ZelvoEngine::HumanBone::StaticClass(),
        managed::ClassOf<ZelvoEngine::PlayMode>(),
        ZelvoEngine::AnimationClip::StaticClass(),
        ZelvoEngine::AnimationInfo::StaticClass(),
        ZelvoEngine::AnimationState::StaticClass(),
        ZelvoEngine::AnimationEvent::StaticClass(),
        ZelvoEngine::AnimationStateEnumerator::StaticClass(),
    };
    // Outside the static initialiser, so it's reached on each call. Animation itself isn't in the
    // list, because its class comes from the core classes.
    RegisterScriptAnimationMembers();
    return s_Classes;
}
