#pragma once
// PartRotateHint: in levels that teach turning a part, the hint hand taps a part of one of three
// kinds again and again, once the player builds and the game camera has come to rest, until the
// part faces the way the level asks. Then it ends for good: a flag of the level keeps it away.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Menus/HintSequence.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PartBase;

class PartRotateHint : public BaseBehaviour
{
    MANAGED_CLASS(PartRotateHint, BaseBehaviour)
public:
    static constexpr const char* kShownSuffix = "_rotateHintShown";
    static constexpr const char* kNoTargetMessage = "The part rotation hint found no part to point at.";
    static constexpr int32_t kRenderQueue = 3002;
    static constexpr float kStartDelay = 1.0f;
    // The camera counts as resting once it moves less than this in a sample.
    static constexpr float kRestSample = 0.2f;
    static constexpr float kRestDistance = 0.05f;

    managed::Ref<ZelvoEngine::GameObject> handPrefab;
    managed::Ref<ZelvoEngine::GameObject> pressMarkPrefab;
    managed::Ref<ZelvoEngine::GameObject> markerPrefab;
    managed::Ref<ZelvoEngine::GameObject> hand;
    managed::Ref<ZelvoEngine::GameObject> pressMark;
    managed::Ref<ZelvoEngine::GameObject> marker;
    managed::Ref<HintPointer> pointer;
    // 0 idle, 1 waiting for a part, 2 pointing, 3 finished.
    int32_t state = 0;
    managed::Ref<PartBase> target;
    int32_t targetRotation = 0;
    ZelvoEngine::Vector3 targetStartPosition;
    managed::Ref<HintSequence> sequence;
    float startDelay = kStartDelay;
    managed::Ref<managed::List<int32_t>> partKinds;

    void Construct();
    void Start();
    void Update();
    void OnDestroy();
    void OnGameStateChanged(GameStateChange change);
    managed::IEnumerator WaitForCameraRest();

    // The object and its descendants draw in the queue (their renderers' own materials).
    static void SetRenderQueueRecursive(managed::Ref<ZelvoEngine::GameObject> object, int32_t queue);
    // The camera the player looks at the level through has stopped moving (samples apart).
    static managed::IEnumerator CameraRest();

private:
    void BeginHint();
    bool AnyListedPart();
    managed::Ref<managed::String> ShownKey();

    bool m_Listening = false;
};
}  // namespace Game
