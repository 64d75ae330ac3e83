#pragma once
// ForceZone: a trigger region of a level that, while the contraption runs, pushes every part inside
// with one constant force and gives those parts its wind. A part is listed once per collider inside.
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class PartBase;

class ForceZone : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ForceZone, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kWindScale = 4.0f;
    // Level data may ask for anything; the physics world gets no force beyond this per axis.
    static constexpr float kMaxForce = 1.0e6f;

    ZelvoEngine::Vector3 targetPoint = ZelvoEngine::Vector3(0, 1, 0);
    float strength = 1.0f;
    managed::Ref<managed::List<managed::Ref<PartBase>>> partsInside;
    bool isRunning = false;

    void Construct();
    void Start();
    void OnDestroy();
    void OnGameStateChanged(GameStateChange change);
    void ClearParts();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    ZelvoEngine::Vector3 GetForceVector();
    void FixedUpdate();

private:
    void CheckSettings();
};
}  // namespace Game
