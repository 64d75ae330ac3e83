#pragma once
// MagnetAttractor: the magnet of the core parts. While the contraption runs it gathers the part
// boxes (but not the secret ones) and goal objects within its radius, looking every half second,
// and drags each gathered object towards itself at every fixed step, faster the nearer it is.
// Gathered objects stay listed for the magnet's life, so they are pulled in later runs too.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class MagnetAttractor : public BaseBehaviour
{
    MANAGED_CLASS(MagnetAttractor, BaseBehaviour)
public:
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    static constexpr float kScanInterval = 0.5f;

    // Search radius, and the distance at which the pull has slowed to farSpeed.
    float radius = 5.0f;
    // Pull speeds in units per second at radius (and beyond) and at distance 0.
    float farSpeed = 3.0f;
    float nearSpeed = 8.0f;
    managed::Ref<ObjectList> attracted;
    float lastScanTime = 0;

    // Starts with an empty list and shows the game data's magnet effect as a child.
    void Start();
    void OnDestroy();
    void Update();
    void FixedUpdate();
    void OnDrawGizmos();

    // The pull speed at a distance.
    float PullSpeedAt(float distance) const;
    // Whether a collider's object is one the magnet gathers.
    static bool Attracts(const managed::Ref<ZelvoEngine::GameObject>& object);

private:
    static bool IsRunning();
    managed::Ref<ZelvoEngine::Transform> FindEffect();
};
}  // namespace Game
