/*
 * Keeps one of several prebuilt overlay objects active as the game state changes. Start builds
 * them all inactive; from then on a change runs from OnGameStateChanged through OverlayForState to
 * Show, with current recording the one on display. A change that arrives while overlays is null is
 * dropped.
 */
#include "Game/Menus/StateOverlaySwitcher.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::StateOverlaySwitcher, Game::kGameImage, "", "StateOverlaySwitcher")
{
    MANAGED_FIELD(overlayPrefabs);
    MANAGED_FIELD(overlays);
    MANAGED_FIELD(current);
    MANAGED_METHOD(OverlayForState);
    MANAGED_METHOD(SpawnOverlay);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(SetCurrentActive);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

int32_t StateOverlaySwitcher::OverlayForState(int32_t state)
{
    switch (state)
    {
    case 1:
    case 14: return 1;
    case 6: return 2;
    case 4:
    case 5: return 3;
    case 9:
    case 10: return 4;
    case 8: return 5;
    case 13: return 6;
    case 17: return 7;
    case 18: return 8;
    default: return 0;
    }
}

Ref<GameObject> StateOverlaySwitcher::SpawnOverlay(Ref<GameObject> prefab)
{
    if (!prefab)
        return nullptr;
    Ref<GameObject> overlay = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(
        prefab.Get(), get_transform()->get_position(), ZelvoEngine::Quaternion::get_identity()));
    overlay->set_name(prefab->get_name());
    overlay->get_transform()->set_parent(get_transform());
    overlay->SetActive(false);
    return overlay;
}

void StateOverlaySwitcher::Show(Ref<GameObject> overlay)
{
    // The same overlay again is left untouched, so one hidden through SetCurrentActive(false)
    // stays hidden when, say, state 4 turns into 5.
    if (overlay == current)
        return;
    if (current)
        current->SetActive(false);
    // A null overlay is accepted: the old one is hidden and nothing is shown.
    current = overlay;
    if (current)
        current->SetActive(true);
}

void StateOverlaySwitcher::SetCurrentActive(bool active)
{
    if (current)
        current->SetActive(active);
}

void StateOverlaySwitcher::OnGameStateChanged(GameStateChange change)
{
    const int32_t overlay = OverlayForState(change.newState);
    if (overlay == 0 || !overlays || overlay > overlays->get_Count())
        return;
    // Overlay numbers start at 1 and list indexes at 0: state 9 gives overlay 4, kept at index 3.
    Show(overlays->get_Item(overlay - 1));
}

void StateOverlaySwitcher::Start()
{
    overlays = managed::New<ObjectList>();
    // A missing prefab adds a null entry instead of being skipped, as a shorter list would shift
    // each later overlay to the wrong number.
    for (int32_t i = 0; i < kOverlayCount; ++i)
        overlays->Add(overlayPrefabs && i < overlayPrefabs->get_Count() ? SpawnOverlay(overlayPrefabs->get_Item(i)) : nullptr);
    current = nullptr;
}

void StateOverlaySwitcher::OnEnable()
{
    TypedEventHub<GameStateChange>::AddListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<StateOverlaySwitcher>(this), &StateOverlaySwitcher::OnGameStateChanged));
}

void StateOverlaySwitcher::OnDisable()
{
    // The handler is built anew here, so removal relies on handlers matching by object and method.
    TypedEventHub<GameStateChange>::RemoveListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<StateOverlaySwitcher>(this), &StateOverlaySwitcher::OnGameStateChanged));
}
}  // namespace Game
