/*
 * Keeps one shared marker that static calls create on demand, move and show. PlaceAt instantiates
 * the prefab when there is no instance, adds an offset to the target's position, then shows the
 * pointer and activates the object. Awake and OnDestroy maintain the instance that the static
 * methods work through.
 */
#include "Game/MenusTwo/FloatingMarker.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::FloatingMarker, Game::kGameImage, "", "FloatingMarker")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_FIELD(heightAbove);
    MANAGED_FIELD(depthBelow);
    MANAGED_FIELD(shownUntil);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SetShown);
    MANAGED_METHOD(PlaceAt);
    MANAGED_METHOD(SetMarkerActive);
    MANAGED_METHOD(Exists);
    MANAGED_METHOD(SetPickupEnabled);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<FloatingMarker> FloatingMarker::instance;
Vector3 FloatingMarker::lastOffset;

void FloatingMarker::Awake() { instance = Ref<FloatingMarker>(this); }

void FloatingMarker::OnDestroy()
{
    // A later marker's Awake may already have replaced the instance, so only the current one
    // clears it.
    if (instance.Get() == this)
        instance = nullptr;
}

void FloatingMarker::SetShown(bool shown)
{
    if (Ref<ZelvoEngine::Transform> pointer = get_transform()->Find(managed::String::FromUtf8(kPointerChild)))
        pointer->get_gameObject()->SetActive(shown);
    if (Ref<ZelvoEngine::Collider> collider = GetComponent<ZelvoEngine::Collider>())
        collider->set_enabled(shown);
    // Showing at 10 s sets the end to 12 s; hiding leaves the earlier value.
    if (shown)
        shownUntil = ZelvoEngine::Time::get_realtimeSinceStartup() + kStaySeconds;
}

void FloatingMarker::PlaceAt(Ref<ZelvoEngine::Transform> target, int32_t placement, bool shown)
{
    if (!target)
        return;
    // The marker is created at its first placement. Without game data or a prefab the call ends
    // with no change to the remembered offset.
    if (!instance)
    {
        Ref<GameDataRegistry> data = SceneRefs::GetGameData();
        Ref<GameObject> prefab = data ? data->floatingMarkerPrefab : nullptr;
        if (!prefab)
            return;
        // The copy's Awake makes it the instance.
        managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        if (!instance)
            return;
    }
    Vector3 offset = lastOffset;
    if (placement == 1)
        offset = Vector3(0, 1, 0) * instance->heightAbove;
    else if (placement == 2)
        offset = Vector3(0, -1, 0) * instance->depthBelow;
    // Kept for later calls with another placement value: after a placement of 1 with a height of
    // 3, a call with 0 also puts the marker 3 above its new target.
    lastOffset = offset;
    instance->get_transform()->set_position(target->get_position() + offset);
    instance->SetShown(shown);
    SetMarkerActive(true);
}

void FloatingMarker::SetMarkerActive(bool active)
{
    // Only ever switches the object on; a call with false changes nothing.
    if (instance && active && !GameConfig::IsStringAEqualToLiteral())
        instance->get_gameObject()->SetActive(true);
}
void FloatingMarker::SetPickupEnabled(bool enabled)
{
    // Never creates a marker, unlike PlaceAt.
    if (instance)
        instance->SetShown(enabled);
}
}  // namespace Game
