#pragma once
// DrawerPanel: an in-level drawer that opens and closes with its own clip and its partner's, played
// forwards or backwards, hiding the items it covers from the moment it starts opening until a
// closing animation has ended. The first open in a level the player has not seen it in sends the
// drawer hint (event 26) once per gameplay director; the next frame the drawer snaps shut. While
// open it takes the keys from the screen below, and the back key closes it.
#include "Game/MenusTwo/AnimatedPanel.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class DrawerPanel : public AnimatedPanel
{
    MANAGED_CLASS(DrawerPanel, AnimatedPanel)
public:
    static constexpr const char* kOwnClip = "DrawerOpen";
    static constexpr const char* kPartnerClip = "DrawerButton";
    static constexpr const char* kPartnerChild = "Arrow";
    static constexpr const char* kSeenKey = "DrawerSeen";
    static constexpr int32_t kHintEvent = 26;
    static constexpr float kResetScale = 0.2f;
    static constexpr int32_t kBackKey = 27;

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> Items =
        managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
    managed::Ref<ZelvoEngine::GameObject> Partner;
    managed::Ref<ZelvoEngine::GameObject> Limit;
    bool IsOpen = false;
    bool WasPlaying = false;
    bool Seen = false;
    bool PendingReset = false;

    bool get_IsOpen() const { return IsOpen; }
    void Start() override;
    static void SetDirection(managed::Ref<StateArray> states, bool reverse);
    static void SetRenderersAndColliders(managed::Ref<ZelvoEngine::GameObject> object, bool on);
    void SetItemsActive(bool on);
    void Reset();
    void Toggle();
    void Update();
    void LateUpdate();
    void OnDisable();
    void OnKey(int32_t code);

private:
    void TakeKeys(bool take);
    bool m_KeysTaken = false;
    managed::Ref<StateArray> ClipStates();
};
}  // namespace Game
