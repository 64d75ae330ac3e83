#pragma once
// LevelSelectScreen: the controller of an episode's level-select scene. It owns the episode's
// level collection that its level buttons read, starts the level a button chooses, goes back to the
// menu on Escape (unless a modal panel shows) and places the shared floating marker above itself.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/MenusTwo/EpisodeLevels.h"

namespace Game
{
class LevelSelectScreen : public BaseBehaviour
{
    MANAGED_CLASS(LevelSelectScreen, BaseBehaviour)
public:
    static constexpr const char* kPlatformButtonChild = "PlatformButton";
    static constexpr const char* kUnknownLevelName = "UnknownLevel";
    // The level buttons' message, with the level key.
    static constexpr const char* kLevelChosenMessage = "OnLevelChosen";

    managed::Ref<EpisodeLevels> episodeLevels;

    managed::Ref<managed::List<managed::Ref<LevelInfo>>> GetLevels();
    managed::Ref<LevelInfo> FindLevel(managed::Ref<managed::String> levelKey);
    // The level's scene name; a fixed text for a key the collection lacks.
    managed::Ref<managed::String> GetLevelSceneName(managed::Ref<managed::String> levelKey);
    void OnLevelChosen(managed::Ref<managed::String> levelKey);
    void GoBack();
    // Answers whether a modal panel shows (then the key is not acted on).
    bool OnKey(int32_t keyCode);
    void UpdatePlatformButton(bool signedIn);
    void SpawnDecoration();

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();

private:
    void OnInputKey(int32_t keyCode) { OnKey(keyCode); }
};
}  // namespace Game
