/*
 * Picks a clip from the object's Animation on Awake and adds an event to it. When playback reaches
 * the event, the engine calls OnAnimationEnd by name and the target is switched off.
 */
#include "Game/Services/AnimationEndNotifier.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"

MANAGED_REGISTER(Game::AnimationEndNotifier, Game::kGameImage, "", "AnimationEndNotifier")
{
    MANAGED_FIELD(Target);
    MANAGED_FIELD(ClipName);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnAnimationEnd);
}

namespace Game
{
void AnimationEndNotifier::Awake()
{
    managed::Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    if (!animation)
        return;
    managed::Ref<ZelvoEngine::AnimationClip> clip = managed::IsNullOrEmpty(ClipName) ? animation->get_clip() : animation->GetClip(ClipName);
    // Target is tested once here, so one assigned after Awake gets no event.
    if (!Target || !clip)
        return;
    managed::Ref<ZelvoEngine::AnimationEvent> event = managed::New<ZelvoEngine::AnimationEvent>();
    // Event time is the clip's own length: a clip of 1.5 seconds gets it at 1.5.
    event->set_time(clip->get_length());
    // The event finds its method by this text, so kEventMethod must stay equal to the method's
    // registered name.
    event->set_functionName(managed::String::FromUtf8(kEventMethod));
    clip->AddEvent(event.Get());
}

void AnimationEndNotifier::OnAnimationEnd()
{
    if (Target)
        Target->SetActive(false);
}
}  // namespace Game
