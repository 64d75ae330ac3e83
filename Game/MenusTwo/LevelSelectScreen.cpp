/*
 * Connects a level-select scene to the rest of the game: level lookups go to the episode's level
 * collection, while the chosen level and the way back go to the level context. Awake lifts a
 * pause, and Start then names the source episode and sets up the marker, the platform button and
 * the decoration. Key input is heard just while the component is enabled.
 */
#include "Game/MenusTwo/LevelSelectScreen.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelSelectScreen, Game::kGameImage, "", "LevelSelectScreen")
{
    MANAGED_FIELD(episodeLevels);
    MANAGED_METHOD(GetLevels);
    MANAGED_METHOD(FindLevel);
    MANAGED_METHOD(GetLevelSceneName);
    MANAGED_METHOD(OnLevelChosen);
    MANAGED_METHOD(GoBack);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(UpdatePlatformButton);
    MANAGED_METHOD(SpawnDecoration);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<managed::List<Ref<LevelInfo>>> LevelSelectScreen::GetLevels() { return episodeLevels ? episodeLevels->get_Levels() : nullptr; }

Ref<LevelInfo> LevelSelectScreen::FindLevel(Ref<String> levelKey)
{
    return episodeLevels ? episodeLevels->FindLevel(std::move(levelKey)) : nullptr;
}

Ref<String> LevelSelectScreen::GetLevelSceneName(Ref<String> levelKey)
{
    Ref<LevelInfo> level = FindLevel(std::move(levelKey));
    // The result is the level's display name. A missing collection ends in the same fixed text as
    // an unknown key, because FindLevel answers null for both.
    return level ? level->GetDisplayName() : String::FromUtf8(kUnknownLevelName);
}

void LevelSelectScreen::OnLevelChosen(Ref<String> levelKey)
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayLevel(std::move(levelKey));
}

void LevelSelectScreen::GoBack()
{
    if (LevelContext::get_Instance())
        LevelContext::LoadFixedScene(true);
}

bool LevelSelectScreen::OnKey(int32_t keyCode)
{
    // The panel is looked up afresh for each key, so one created after this screen started is
    // noticed too. No panel counts as not showing.
    Ref<ModalPanel> modal = ZelvoEngine::Object::FindObjectOfType<ModalPanel>();
    const bool overlayShowing = modal && modal->IsShowing();
    // 27 is the Escape key. The return value tells about the panel and not the key: it is false
    // after Escape has gone back, and true for any key while a panel shows.
    if (keyCode == 27 && !overlayShowing)
        GoBack();
    return overlayShowing;
}

void LevelSelectScreen::UpdatePlatformButton(bool signedIn)
{
    // This test comes first so that get_Instance below is reached just when the reporter already
    // exists.
    if (!AchievementReporter::get_IsInstantiated())
        return;
    Ref<ZelvoEngine::Transform> button = get_transform()->Find(String::FromUtf8(kPlatformButtonChild));
    if (!button)
        return;
    button->get_gameObject()->SetActive(signedIn || AchievementReporter::get_Instance()->IsLoggedIn());
}

void LevelSelectScreen::SpawnDecoration()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // The decoration is optional: without game data or a prefab the screen simply goes without it.
    if (!data || !data->levelSelectDecorationPrefab)
        return;
    if (Ref<GameObject> decoration = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(data->levelSelectDecorationPrefab.Get())))
        decoration->get_transform()->set_parent(get_transform());
}

void LevelSelectScreen::Awake()
{
    // A pause still in force when this scene loads would otherwise carry on here.
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
}

void LevelSelectScreen::Start()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->SetLevelSourceEpisode();
    FloatingMarker::PlaceAt(get_transform(), 1, true);
    // False brings no sign-in news of its own, so the button's visibility rests on what the
    // reporter says about the login.
    UpdatePlatformButton(false);
    SpawnDecoration();
}

void LevelSelectScreen::OnEnable()
{
    UiEventHub::AddInputListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelSelectScreen>(this), &LevelSelectScreen::OnInputKey));
}

void LevelSelectScreen::OnDisable()
{
    // The handler is built anew, so it has to name the same object and method as the one added in
    // OnEnable for the removal to match.
    UiEventHub::RemoveInputListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelSelectScreen>(this), &LevelSelectScreen::OnInputKey));
}
}  // namespace Game
