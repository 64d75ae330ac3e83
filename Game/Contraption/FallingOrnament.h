#pragma once
// FallingOrnament: a decoration hung under a part. In the levels of one episode it takes a random
// ornament prefab when it has no child of its own. Started during a run, it samples its carrier's
// speed every 0.1 s once the run clock runs; the first sample above the threshold makes it fall off
// (upright, its swing child kept as it hung, its fall animation playing) and vanish 1.2 s later.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class FallingOrnament : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FallingOrnament, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr float kRemoveDelay = 1.2f;
    static constexpr int32_t kRunningState = 6;
    static constexpr int32_t kLevelScene = 4;

    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> ornamentPrefabs;
    float speedThreshold = 1.0f;
    managed::Ref<ZelvoEngine::GameObject> ornament;

    void Start();
    managed::IEnumerator Fall();

private:
    void TakeRandomOrnament();
};
}  // namespace Game
