#pragma once
// NewContentHighlight: when a level-set button of the selection menus shows for the first time, the
// menu camera moves to it, waits half a second and plays the button's highlight effect; the button
// is then remembered as shown (shown state 2 under its state key; 0 is not yet highlighted).
#include "Game/MenusTwo/HighlightEffect.h"
#include "Game/MenusTwo/MenuCamera.h"

namespace Game
{
class NewContentHighlight : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NewContentHighlight, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kStateKeyFormat = "new_set_{0}";
    // Hidden on a set button whose highlight was shown.
    static constexpr const char* kNewMarkChild = "NewMark";
    static constexpr float kFocusPause = 0.5f;

    managed::Ref<MenuCamera> Menu;
    managed::Ref<HighlightEffect> Effect;
    managed::Ref<managed::String> StateKey = managed::String::Empty();

    void Start();
    // The key of a set's shown state.
    static managed::Ref<managed::String> StateKeyOf(const managed::Ref<managed::String>& name);
    // Runs on the menu camera's behaviour: waits for the camera, focuses, pauses, records the
    // shown state and plays the effect.
    managed::IEnumerator HighlightRoutine();

private:
    void MarkSeen(const managed::Ref<managed::String>& name);
};
}  // namespace Game
