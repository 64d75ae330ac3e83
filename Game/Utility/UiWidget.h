#pragma once
// UiWidget: the general touchable control of the game's screens. When activated it sends the event
// named by its event binding and calls the method named by its binding. A plain widget activates
// on release over it; a repeat widget every frame while held; a chained widget on press (and on
// re-entering), together with its enclosing widgets. It plays a click sound and grows while
// highlighted or pressed (in real time, so also while the game is paused), and passes every input
// event on to its listeners.
#include "Game/Utility/InputReceiver.h"
#include "Game/Utility/TypedEventBinding.h"
#include "Game/Utility/UiBinding.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class UiWidget : public InputReceiver
{
    MANAGED_CLASS(UiWidget, InputReceiver)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    UiWidget();
    ~UiWidget() override;
    using WidgetEventHandler = managed::Delegate<void(InputEvent)>;

    // Scale units per second of real time.
    static constexpr float kScaleRate = 7.0f;

    void Construct();

    managed::Ref<UiBinding> get_Binding() { return binding; }
    managed::Ref<TypedEventBinding> get_EventBinding() { return eventBinding; }
    // Never start an activation.
    void set_Flag(bool value) { suppressPressChain = value; }
    void set_ActOnClick(bool value) { actOnClick = value; }
    void add_InputEvent(managed::Ref<WidgetEventHandler> handler);
    void remove_InputEvent(managed::Ref<WidgetEventHandler> handler);

    // Sends the bound event (when its type resolves), then calls the bound method (when a
    // component is named).
    void Activate();
    void OnChainPress() override;
    // Drops the press in progress, the enclosing widget's first: its release then activates
    // nothing (a drag took over).
    void CancelPress();
    void OnInputEvent(InputEvent event) override;

    void Start();
    void Update();

    managed::Ref<UiBinding> binding;
    managed::Ref<TypedEventBinding> eventBinding;
    bool feedback = true;
    float pressedScale = 1.2f;
    bool repeatWhileHeld = false;
    bool notifyChain = false;
    managed::Ref<ZelvoEngine::AudioSource> clickSound;
    bool silent = false;
    bool highlighted = false;
    bool pressedInside = false;
    ZelvoEngine::Vector3 baseScale;
    managed::Ref<WidgetEventHandler> inputEvent;
    bool actOnClick = true;
    bool suppressPressChain = false;
    bool pressCancelled = false;

protected:
    // For derived widgets, at the end of Start and of Update.
    virtual void OnWidgetStart();
    virtual void OnWidgetUpdate();

private:
    void PlayClick();
    void UpdateScale();
};
}  // namespace Game
