#pragma once
// LooseOrnament: a decoration hung under a part in the levels of one episode (elsewhere it removes
// itself). Once its carrier moves faster than the threshold during a run, it unhooks from the part,
// plays its fall animation and is gone 1.2 s later. States: 0 waiting for the run, 1 measuring,
// 2 falling, kDone when done.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class LooseOrnament : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LooseOrnament, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kEpisodeName = "Holiday";
    static constexpr const char* kSwingChildName = "Swing";
    static constexpr float kRemoveDelay = 1.2f;
    static constexpr int32_t kDone = -1;

    float speedThreshold = 1.0f;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> ornamentPrefabs;
    int32_t watchState = 0;
    ZelvoEngine::Vector3 lastPosition;
    float lastSampleTime = 0;
    managed::Ref<ZelvoEngine::Transform> ownTransform;
    managed::Ref<ZelvoEngine::GameObject> ornament;

    void Start();
    void Update();
    void RemoveSelf();
    // Waits the seconds, then calls the object's RemoveSelf once.
    managed::IEnumerator WaitThenInvoke(float seconds);
    // Unhooks the holder from its carrier, upright, keeps the ornament's swing child turned as it
    // was, and plays the ornament's fall animation.
    static void Unhook(const managed::Ref<ZelvoEngine::Transform>& holder,
                       const managed::Ref<ZelvoEngine::GameObject>& ornament);

private:
    void Drop();
};
}  // namespace Game
