#include "Game/MenusTwo/FloatingMarker.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::FloatingMarker, Game::kGameImage, "", "FloatingMarker")
{
    MANAGED_FIELD(pickupShownAt).Private();
    MANAGED_STATIC_FIELD(instance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(PlaceAt);
    MANAGED_METHOD(SetPickupEnabled);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

Ref<FloatingMarker> FloatingMarker::instance;

void FloatingMarker::Awake() { instance = Ref<FloatingMarker>(this); }

void FloatingMarker::OnDestroy()
{
    if (instance.Get() == this)
        instance = nullptr;
}

bool FloatingMarker::Exists() { return static_cast<bool>(instance); }

void FloatingMarker::PlaceAt(Ref<Transform> target, int32_t mode, bool)
{
    if (!instance || !target)
        return;
    const float dy = mode == 1 ? kOffset : mode == 2 ? -kOffset : 0.0f;
    instance->get_transform()->set_position(target->get_position() + Vector3(0, dy, 0));
    if (!GameConfig::IsStringAEqualToLiteral())
        instance->get_gameObject()->SetActive(true);
}

void FloatingMarker::SetPickupEnabled(bool enabled)
{
    if (!instance)
        return;
    Ref<Transform> pickup = instance->get_transform()->Find(managed::String::FromUtf8(kPickupName));
    if (!pickup)
        return;
    pickup->get_gameObject()->SetActive(enabled);
    if (Ref<ZelvoEngine::Collider> collider = pickup->GetComponent<ZelvoEngine::Collider>())
        collider->set_enabled(enabled);
    if (enabled)
        instance->pickupShownAt = ZelvoEngine::Time::get_realtimeSinceStartup() + 2.0f;
}
}  // namespace Game
