#pragma once
// AnimatedPressButton: a touch button that plays the default clips of three child animations when
// pressed (each one not playing already) and runs its Pressed action when the press is released on
// it.
#include "Game/Utility/InputReceiver.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Animation.h"

namespace Game
{
class AnimatedPressButton : public InputReceiver
{
    MANAGED_CLASS(AnimatedPressButton, InputReceiver)
public:
    using PressedAction = managed::Delegate<void()>;

    static constexpr const char* kChildNameA = "PressA";
    static constexpr const char* kChildNameB = "PressB";
    static constexpr const char* kChildNameC = "PressC";

    managed::Ref<PressedAction> Pressed;
    managed::Ref<ZelvoEngine::Animation> AnimationA;
    managed::Ref<ZelvoEngine::Animation> AnimationB;
    managed::Ref<ZelvoEngine::Animation> AnimationC;

    // NullReferenceException when a child is missing.
    void Awake();
    void OnInputEvent(InputEvent event) override;
};
}  // namespace Game
