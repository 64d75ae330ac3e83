#pragma once
// BoxFloater: a balloon holding a part box on a spring. It lifts itself every step, easing off above
// its float height; it lets go when its box is collected (popping or drifting off), pops on a hard
// hit, and is back at its start pose with its spring when a run starts or the game returns to building.
#include "Game/Contraption/LevelObjects/SpringSnapshot.h"
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/SpringJoint.h"

namespace ZelvoEngine
{
class Collision;
}  // namespace ZelvoEngine

namespace Game
{
class LineConnector;
class PartBox;

class BoxFloater : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BoxFloater, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kMaxLift = 1.0e6f;

    bool popOnRelease = false;
    bool useSetHeight = false;
    float floatHeight = 0;
    float lift = 0;
    float popSpeed = 0;
    managed::Ref<PartBox> box;
    managed::Ref<ZelvoEngine::SpringJoint> tether;
    managed::Ref<LineConnector> tetherLine;
    bool released = false;
    managed::Ref<SpringSnapshot> tetherSnapshot;
    ZelvoEngine::Vector3 startPosition;
    ZelvoEngine::Quaternion startRotation = ZelvoEngine::Quaternion::get_identity();

    void Start();
    void OnDestroy();
    void FixedUpdate();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    void OnGameStateChanged(GameStateChange change);

    // The handler of the carried box's collected event.
    void Release(managed::Ref<PartBox> collected);
    void Pop();
    void Detach();
    void SaveStart();
    void RestoreTether();
    void ResetFloater();
    // The upward force at height y: full up to the float height, fading to none one unit above it.
    float LiftAt(float y) const;

private:
    void CheckSettings();
};
}  // namespace Game
