#pragma once
// StateOverlaySwitcher: the level screen's eight overlays, one per group of game states (building,
// running, overview, paused, complete, prompt, and two more); it shows exactly the one of the
// director's current state. States without an overlay keep the one shown.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
struct GameStateChange;

class StateOverlaySwitcher : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StateOverlaySwitcher, ZelvoEngine::MonoBehaviour)
public:
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    static constexpr int32_t kOverlayCount = 8;

    // Eight prefabs, in the order of OverlayForState's numbers.
    managed::Ref<ObjectList> overlayPrefabs;
    managed::Ref<ObjectList> overlays;
    managed::Ref<ZelvoEngine::GameObject> current;

    // 1 to 8, or 0 for a state that keeps the shown overlay.
    static int32_t OverlayForState(int32_t state);
    managed::Ref<ZelvoEngine::GameObject> SpawnOverlay(managed::Ref<ZelvoEngine::GameObject> prefab);
    void Show(managed::Ref<ZelvoEngine::GameObject> overlay);
    void SetCurrentActive(bool active);
    void OnGameStateChanged(GameStateChange change);

    void Start();
    void OnEnable();
    void OnDisable();
};
}  // namespace Game
