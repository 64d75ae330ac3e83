#pragma once
// ProximityWaker: keeps the bodies under its object frozen from the press of play until the level's
// listener comes near, so that far parts of a level cost the physics nothing.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ProximityWaker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ProximityWaker, ZelvoEngine::MonoBehaviour)
public:
    // The scene object whose distance wakes level objects (the blower fan hears from it too).
    static constexpr const char* kListenerName = "LevelListener";
    static constexpr int32_t kAllFrozen = 126;

    float wakeSquaredDistance = 500.0f;
    bool wakeOnce = true;
    managed::Ref<ZelvoEngine::Transform> listener;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Rigidbody>>> bodies;
    managed::Ref<managed::Array<int32_t>> savedConstraints;
    bool frozen = false;
    bool listenerMissingReported = false;

    void Awake();
    void OnDestroy();
    void Update();
    void OnUiEvent(UiEvent event);
    void FindListener();
    void Freeze();
    void Unfreeze();
    void CheckDistance();
};

// A marker behaviour with nothing of its own: level objects may carry it without effect.
class EmptyMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EmptyMarker, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
