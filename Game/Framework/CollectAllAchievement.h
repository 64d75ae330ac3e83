#pragma once
// CollectAllAchievement: reports an achievement once every collectible of a set has been collected,
// those of earlier plays of the level included. The set is one named collectible, or (with the
// group marker as the name) every collectible under the group object. It removes itself when the
// achievement is complete already, when there is no achievement progress store, or when the set is
// empty.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CollectibleBase;

class CollectAllAchievement : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectAllAchievement, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kGroupMarker = "*";
    static constexpr const char* kGroupObjectName = "Collectibles";

    managed::Ref<managed::String> targetName;
    managed::Ref<managed::String> achievementId;
    int32_t targetCount = 0;
    int32_t collectedCount = 0;
    managed::Ref<managed::List<managed::Ref<managed::String>>> targetNames;
    managed::Ref<managed::List<managed::Ref<CollectibleBase>>> targets;

    void Construct();
    void Awake();
    void Start();
    void OnDestroy();
    void OnTargetCollected(managed::Ref<CollectibleBase> collectible);

private:
    void CollectNames();
    void Watch(const managed::Ref<managed::String>& name, const managed::Ref<managed::String>& level);
};
}  // namespace Game
