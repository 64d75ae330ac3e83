#pragma once
// EventAnimator: plays or stops its clip on the animation-trigger event that carries its code. A
// widget bound to the trigger message names the code as text (a member of the interface event
// codes). Any state of its widget stops the clip.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class UiWidget;
struct InputEvent;

class EventAnimator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EventAnimator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kDefaultClip = "Idle";
    // The binding message whose first argument names the code.
    static constexpr const char* kTriggerMessage = "SendAnimationTrigger";

    managed::Ref<managed::String> ClipName = managed::String::FromUtf8(kDefaultClip);
    bool PlayOnStart = false;
    managed::Ref<UiWidget> Widget;
    int32_t EventCode = 0;
    managed::Ref<ZelvoEngine::Animation> Anim;

    void Start();
    void OnDestroy();
    void OnWidgetState(InputEvent event);
    void OnAnimationEvent(ButtonAnimatorNotice notice);
    void PlayClip();
    void SendStop();
};
}  // namespace Game
