#pragma once
// CollectedItemsCounter: the count of items picked up in a sandbox level, shown when the player's
// setting asks for it. Pick-ups mark it dirty; the next frame redraws it once and plays one bump,
// however many arrived.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
struct CollectiblePicked;

class CollectedItemsCounter : public BaseBehaviour
{
    MANAGED_CLASS(CollectedItemsCounter, BaseBehaviour)
public:
    static constexpr const char* kCountName = "Count";
    static constexpr const char* kCountShadowName = "CountShadow";
    static constexpr const char* kBumpName = "Bump";
    static constexpr const char* kBurstName = "Burst";
    // The stored setting that shows the counter.
    static constexpr const char* kShownKey = "ShowCollectedItems";

    managed::Ref<ZelvoEngine::TextMesh> countText;
    managed::Ref<ZelvoEngine::TextMesh> countShadow;
    bool textDirty = true;
    bool playBump = false;

    void Awake();
    void Start();
    void OnDestroy();
    void OnItemCollected(CollectiblePicked picked);
    void Update();
};
}  // namespace Game
