#pragma once
// HintPointer: the animated hand that teaches a gesture: it moves over the interface, presses
// (shrinking, with a press mark where it pressed for half a second) and lets go. An optional marker
// follows it at a fixed offset and turns slowly. Driven once a frame by its demonstration.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class HintPointer final : public managed::Object
{
    MANAGED_CLASS(HintPointer, managed::Object)
public:
    using Callback = managed::Delegate<void()>;

    static constexpr float kPressedScale = 0.85f;
    static constexpr float kReleasedScale = 1.05f;
    static constexpr float kPressMarkSeconds = 0.5f;

    managed::Ref<ZelvoEngine::GameObject> hand;
    managed::Ref<ZelvoEngine::GameObject> pressMark;
    managed::Ref<ZelvoEngine::GameObject> marker;
    float pressTimer = 0;
    bool pressMarkShown = false;
    managed::Ref<Callback> pressed;

    HintPointer() = default;
    // The hand starts at zero scale: nothing is seen before the first release.
    HintPointer(managed::Ref<ZelvoEngine::GameObject> handObject, managed::Ref<ZelvoEngine::GameObject> pressMarkObject,
                managed::Ref<ZelvoEngine::GameObject> markerObject);

    void set_Pressed(managed::Ref<Callback> value) { pressed = std::move(value); }
    void SetPosition(ZelvoEngine::Vector3 position);
    void SetVisible(bool visible);
    void Press();
    void Release();
    void Update();
};
}  // namespace Game
