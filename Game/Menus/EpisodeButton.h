#pragma once
// EpisodeButton: the episode screen's button for one group of levels (an episode of the game data's
// list, the sandbox levels, or the game data's level collection). At start it builds its face: the
// level button, a lock when the group's content is not on the device, a badge for new content until
// the group is entered once, a tint and the collected and total stars. Pressing it clears the badge,
// remembers itself for the carousel and loads the group's scene.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Color.h"

namespace Game
{
class EpisodeButton : public BaseBehaviour
{
    MANAGED_CLASS(EpisodeButton, BaseBehaviour)
public:
    static constexpr int32_t kEpisodeGroup = 1;
    static constexpr int32_t kSandboxGroup = 2;
    static constexpr int32_t kLevelCollectionGroup = 3;
    static constexpr const char* kSandboxGroupName = "Sandbox";
    static constexpr const char* kLevelCollectionGroupName = "Levels";
    static constexpr const char* kNewContentSuffix = "_newcontent";
    static constexpr const char* kTintedChild = "Face";
    static constexpr const char* kStarsChild = "Stars";
    static constexpr const char* kBadgeChild = "BadgeSlot";
    static constexpr const char* kStarsSeparator = "/";
    // Sent to the level button's instance with the force flag (its binder sets it up).
    static constexpr const char* kSetupMessage = "Setup";

    ZelvoEngine::Color tint;
    int32_t groupKind = kEpisodeGroup;
    int32_t episodeIndex = 0;
    managed::Ref<ZelvoEngine::GameObject> newBadgePrefab;
    managed::Ref<ZelvoEngine::GameObject> buttonPrefab;
    managed::Ref<ZelvoEngine::GameObject> lockPrefab;
    bool skipFirstExtraBlock = false;
    bool skipSecondExtraBlock = false;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> hideWhenLocked;
    managed::Ref<managed::String> groupName = managed::String::Empty();

    int32_t get_EpisodeIndex() { return episodeIndex; }

    void Start();
    void OnPressed(managed::Ref<managed::String> sceneName);

    int32_t CountEpisodeStars();
    static int32_t CountSandboxStars();
    static int32_t CountLevelStars();
    // The episode's star total after the corrections for its extra blocks of levels.
    static int32_t CorrectedTotal(int32_t total, bool skipFirst, bool skipSecond);

private:
    void ResolveGroupName();
    void PlaceButton();
    void PlaceLockAndBadge();
    void ShowFace(int32_t collected, int32_t total);
    // Collected and total stars of the group.
    void CountStars(int32_t& collected, int32_t& total);
    static int32_t SandboxStarTotal();
    managed::Ref<managed::String> NewContentKey();
    managed::Ref<ZelvoEngine::GameObject> PlaceChild(const managed::Ref<ZelvoEngine::GameObject>& prefab,
                                                     const managed::Ref<ZelvoEngine::Transform>& parent,
                                                     ZelvoEngine::Vector3 localPosition);
};
}  // namespace Game
