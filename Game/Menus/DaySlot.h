#pragma once
// DaySlot: one day of the reward calendar's strip: a frame (highlighted while the day is Ready),
// the icon of the day's reward (the several-items icon for a day of two or more items), the
// amount and a collected mark. Icon prefabs are loaded once per reward type, also when missing.
#include "Game/Menus/RewardIconView.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class DaySlot final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DaySlot, ZelvoEngine::MonoBehaviour)
public:
    using PrefabCache = managed::Dictionary<RewardType, managed::Ref<ZelvoEngine::GameObject>>;

    static constexpr const char* kSeveralItemsIconPath = "DailyRewards/Icons/SeveralItems";
    static constexpr const char* kIconPaths[5] = {"DailyRewards/Icons/PowerUpA", "DailyRewards/Icons/PowerUpB",
                                                  "DailyRewards/Icons/PowerUpC", "DailyRewards/Icons/SolutionToken",
                                                  "DailyRewards/Icons/PowerUpD"};
    static constexpr const char* kTimesPrefix = "x";

    managed::Ref<ZelvoEngine::Transform> iconAnchor;
    managed::Ref<ZelvoEngine::GameObject> amountObject;
    managed::Ref<ZelvoEngine::GameObject> collectedMark;
    managed::Ref<ZelvoEngine::GameObject> normalFrame;
    managed::Ref<ZelvoEngine::GameObject> highlightFrame;
    managed::Ref<ZelvoEngine::TextMesh> amountLabel;
    managed::Ref<RewardIconView> iconView;
    managed::Ref<PrefabCache> prefabCache;

    void Awake();
    managed::Ref<RewardIconView> get_IconView() { return iconView; }
    managed::Ref<ZelvoEngine::TextMesh> get_AmountLabel() { return amountLabel; }
    void SetHighlight(bool on);
    void SetRewards(managed::Ref<DayRewardSet::Items> rewards);
    managed::Ref<ZelvoEngine::GameObject> GetRewardPrefab(RewardType type);
    void SetState(DaySlotState state);
    void SetAmount(int32_t amount, managed::Ref<managed::String> prefix);

private:
    managed::Ref<RewardIconView> MakeIcon(const managed::Ref<ZelvoEngine::GameObject>& prefab);
};
}  // namespace Game
