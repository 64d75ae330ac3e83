#pragma once
// PushButton: the game's touchable button. It reports its events with its id to a listener, shows
// a pressed look (the child named kPressedLookName) while pressed, pulses its scale while the
// pointer is over it and plays the click sound. A drag effect, a copy of a prefab, follows the
// pointer while the button is held and reports where it was dropped. A method of a component on
// another object can be bound by name (InvokeBinding calls it).
//
// A held button whose camera or input state has gone ends its hold as a drop at the last point it
// knew, logging the error once.
#include "Game/Utility/IButtonListener.h"
#include "Game/Utility/InputReceiver.h"
#include "Platform/Managed/Reflection/MemberInfo.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PushButton : public InputReceiver
{
    MANAGED_CLASS(PushButton, InputReceiver)
public:
    static constexpr const char* kPressedLookName = "Pressed";
    static constexpr float kHoverScale = 1.2f;
    // Scale units per second of game time.
    static constexpr float kHoverRate = 7.0f;

    managed::Ref<IButtonListener> get_Listener() { return listener; }
    void SetListener(managed::Ref<IButtonListener> value) override { listener = std::move(value); }
    managed::Ref<managed::Object> get_UserData() { return userData; }
    void set_UserData(managed::Ref<managed::Object> value) { userData = std::move(value); }
    int32_t get_Id() const { return id; }
    void set_Id(int32_t value) { id = value; }
    managed::Ref<ZelvoEngine::GameObject> get_DragEffectPrefab() { return dragEffectPrefab; }
    void set_DragEffectPrefab(managed::Ref<ZelvoEngine::GameObject> value) { dragEffectPrefab = std::move(value); }
    float get_EffectScale() const { return effectScale; }
    void set_EffectScale(float value) { effectScale = value; }
    // Setting any part of the binding binds again.
    void set_BindTarget(managed::Ref<ZelvoEngine::GameObject> value);
    void set_BindComponent(managed::Ref<managed::String> value);
    void set_BindMethod(managed::Ref<managed::String> value);
    void set_BindArgument(managed::Ref<managed::Object> value);
    bool IsHeld() const { return held; }

    void Awake();
    void Start();
    void Update();
    void OnInputEvent(InputEvent event) override;
    // The receiver chain's press fires the button; its release shows the pressed look.
    void OnChainPress() override;
    void OnChainRelease() override;

    void ShowPressed();
    void Release();
    // Ends a hold and tells the listener of a click.
    void Fire();
    void Rebind();
    // Calls the bound method (with the argument when its first parameter is a text); nothing when
    // the target is gone or nothing is bound.
    void InvokeBinding();

    managed::Ref<IButtonListener> listener;
    managed::Ref<managed::Object> userData;
    int32_t id = 0;
    managed::Ref<ZelvoEngine::GameObject> dragEffectPrefab;
    float effectScale = 1.0f;
    managed::Ref<ZelvoEngine::GameObject> bindTarget;
    managed::Ref<managed::String> bindComponent;
    managed::Ref<managed::String> bindMethod;
    managed::Ref<managed::Object> bindArgument;
    bool scaleOnHover = true;

    managed::Ref<ZelvoEngine::Component> boundComponent;
    managed::Ref<managed::MethodInfo> boundMethod;
    bool passArgument = false;
    managed::Ref<managed::Array<managed::Ref<managed::Object>>> argumentArray;
    bool hovered = false;
    managed::Ref<ZelvoEngine::GameObject> dragEffect;
    bool held = false;
    managed::Ref<ZelvoEngine::GameObject> pressedLook;
    // Where the pointer was last seen while held, in world units.
    ZelvoEngine::Vector3 lastPointer;

protected:
    // For derived buttons: at the end of Awake, and every frame.
    virtual void OnButtonAwake();
    virtual void OnButtonUpdate();

private:
    void SetLook(bool pressed);
    void HideDragEffect();
    void Drop(ZelvoEngine::Vector3 at);
    void FollowPointer();
    void PulseScale();
};
}  // namespace Game
