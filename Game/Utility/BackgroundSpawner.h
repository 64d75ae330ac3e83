#pragma once
// BackgroundSpawner: fills a large volume behind the level with randomly placed copies of
// background prefabs (clouds and the like) that drift sideways and wrap round within the volume's
// width; with followCamera the volume moves with the view (the parallax layers carry it along).
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class BackgroundSpawner : public BaseBehaviour
{
    MANAGED_CLASS(BackgroundSpawner, BaseBehaviour)
public:
    using TransformList = managed::List<managed::Ref<ZelvoEngine::Transform>>;

    // The most copies one spawner makes, whatever the level data asks.
    static constexpr int32_t kMaxCount = 10000;
    static constexpr float kLargestExtent = 1.0e7f;

    managed::Ref<TransformList> prefabs;
    int32_t count = 10;
    float driftSpeed = 10.0f;
    float halfWidth = 1000.0f;
    float depth = 100.0f;
    float halfHeight = 100.0f;
    bool followCamera = true;
    managed::Ref<TransformList> spawned;

    void Construct();
    void Start();
    void OnDrawGizmos();

private:
    void CheckSettings();
    void FollowTheView();
    void SpawnAll();
};
}  // namespace Game
