#pragma once
// AnnouncingBox: a part box that builds its look from a prefab and tells the gameplay director when
// it is collected (BoxAnnouncement). It is not saved.
#include "Game/Levels/PartBox.h"

namespace Game
{
class AnnouncingBox : public PartBox
{
    MANAGED_CLASS(AnnouncingBox, PartBox)
public:
    managed::Ref<ZelvoEngine::GameObject> lookPrefab;

    void Awake();
    void Collect() override;
    void OnCollected() override;
    managed::Ref<managed::String> GetBoxKey() override;
};
}  // namespace Game
