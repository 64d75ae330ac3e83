#pragma once
// ServiceScreenPanel: the drawing of the player services' own achievements and leaderboards screens,
// which the platform lays out over the game's view and which take every touch while they are up.
// While one is up the panel shows its board over the dimmed menu: the screen's title, one row per
// achievement of the achievement store (the words of its ID, and a tick once done, else its
// progress) or per level board of the authored levels (its name and the player's best time as the
// boards list it), and the Done button where the platform's lies. The back key presses Done: the
// panel is the event hub's top receiver while a screen is up. Its origin is the middle of the
// screen; UnitsHigh is the screen's height in its units.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class ServiceScreenPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ServiceScreenPanel, ZelvoEngine::MonoBehaviour)
public:
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using NameList = managed::List<managed::Ref<managed::String>>;

    static constexpr const char* kAchievementsTitle = "menu.achievements";
    static constexpr const char* kLeaderboardsTitle = "screen.leaderboards";
    static constexpr const char* kAchievementsEmpty = "screen.no_achievements";
    static constexpr const char* kLevelBoard = "screen.level";
    static constexpr const char* kNoTime = "-";
    // A row's children.
    static constexpr const char* kNameChild = "Name";
    static constexpr const char* kValueChild = "Value";
    static constexpr const char* kTickChild = "Tick";

    // Everything drawn but the Done button.
    managed::Ref<ZelvoEngine::GameObject> View;
    managed::Ref<ZelvoEngine::TextMesh> Title;
    managed::Ref<ObjectList> Rows;
    managed::Ref<ZelvoEngine::GameObject> Empty;
    managed::Ref<ZelvoEngine::GameObject> Done;
    // The levels whose boards the leaderboards screen lists, in order.
    managed::Ref<NameList> Levels;
    float UnitsHigh = 20;

    void Construct();
    void Start();
    void Update();
    void OnDestroy();
    // The back key while a screen is up.
    void OnKey(int32_t code);

private:
    void Fill(int32_t kind);
    void FillAchievements();
    void FillLeaderboards();
    // Row i shows the words of `nameKey` (with `suffix`) and `value`, or a tick for an empty value.
    void ShowRow(int32_t index, const managed::Ref<managed::String>& nameKey, const managed::Ref<managed::String>& suffix,
                 const managed::Ref<managed::String>& value);
    void PlaceDone();
    void TakeKeys(bool take);

    int32_t m_Shown = 0;
    bool m_TakesKeys = false;
};
}  // namespace Game
