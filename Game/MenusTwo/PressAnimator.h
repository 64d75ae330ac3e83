#pragma once
// PressAnimator: plays a clip while its widget is pressed and gives the widget its size back after.
// Waiting for the clip, the release is handled only once 1.05 times its length has passed;
// otherwise the clip stops as soon as the press ends.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class UiWidget;
struct InputEvent;

class PressAnimator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PressAnimator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kClipWaitFactor = 1.05f;

    bool WaitForClip = true;
    managed::Ref<managed::String> ClipName = managed::String::Empty();
    managed::Ref<UiWidget> Widget;
    managed::Ref<ZelvoEngine::Animation> Anim;
    bool Pressed = false;
    bool Subscribed = false;

    void Start();
    void OnEnable();
    void OnDisable();
    void Unsubscribe();
    void ResetClip();
    void OnWidgetState(InputEvent event);
    managed::IEnumerator ReleaseRoutine(float length);
};
}  // namespace Game
