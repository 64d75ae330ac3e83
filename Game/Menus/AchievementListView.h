#pragma once
// AchievementListView: the list of the player's achievements, rebuilt whenever the online event
// hub has loaded them: one row per achievement in the order of their identifiers, with its title,
// its description (the locked one while locked) and its icon (the locked icon while locked). The
// icon's sprite name comes from the sprite table by the achievement's icon key.
#include "Game/Levels/OnlineEventHub.h"
#include "Game/MenusTwo/ScrollListBuilder.h"
#include "ScriptApi/Rendering/Sprite.h"

namespace Game
{
class AchievementListView : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AchievementListView, ZelvoEngine::MonoBehaviour)
public:
    using Sprites = managed::Array<managed::Ref<ZelvoEngine::Sprite>>;

    // The rows go under this object (the notice panel's container has the same name).
    static constexpr const char* kListParentName = "OnlineListParent";
    static constexpr const char* kSpritePath = "AchievementIcons";
    static constexpr const char* kTitleChild = "Title";
    static constexpr const char* kDescriptionChild = "Description";
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kLockedIconName = "achievement_locked";

    managed::Ref<ZelvoEngine::GameObject> itemPrefab;
    int32_t renderQueue = 3001;
    managed::Ref<Sprites> sprites;
    managed::Ref<ScrollListBuilder> scrollList;

    void OnEnable();
    void OnDisable();
    void Show();
    void Hide();
    void OnAchievementsLoaded(managed::Ref<OnlineEventHub> hub, managed::Ref<PlaceholderServiceClient::Achievements> records);

private:
    void LoadSprites();
    managed::Ref<ZelvoEngine::Sprite> SpriteNamed(const managed::Ref<managed::String>& name);
    void AddRow(const managed::Ref<ZelvoEngine::GameObject>& listParent, const managed::Ref<ServiceAchievement>& record,
                const managed::Ref<ZelvoEngine::Sprite>& lockedIcon);
};
}  // namespace Game
