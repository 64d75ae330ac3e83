#include "Game/Levels/SceneLoader.h"

#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::SceneLoader, Game::kGameImage, "", "SceneLoader")
{
    MANAGED_FIELD(sceneName);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(LoadScene);
    MANAGED_METHOD(GetLoadingSceneName);
    MANAGED_METHOD(ShowCurtain);
    MANAGED_METHOD(HideCurtain);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(LoadRoutine).Private();
}

namespace Game
{
namespace
{
void SetTouchInput(bool enabled)
{
    if (managed::Ref<InputRouter> router = InputRouter::get_Instance())
        router->set_TouchEnabled(enabled);
}

bool ClearsPause(int32_t kind) { return kind == 2 || kind == 3 || kind == 8; }
}  // namespace

void SceneLoader::Awake()
{
    SetPersistentInstance();
    HideCurtain();
}

void SceneLoader::ShowCurtain() { get_gameObject()->SetActive(true); }
void SceneLoader::HideCurtain() { get_gameObject()->SetActive(false); }

void SceneLoader::LoadScene(managed::Ref<managed::String> name, int32_t kind, bool)
{
    sceneName = name;
    ShowCurtain();
    ProgressStore::SaveNow();
    StartCoroutine(LoadRoutine(name, kind));
}

managed::IEnumerator SceneLoader::LoadRoutine(managed::Ref<managed::String> name, int32_t kind)
{
    SetTouchInput(false);
    co_yield managed::Ref<managed::Object>();
    LevelContext::get_Instance()->RequestSceneKind(kind);
    co_yield managed::Ref<managed::Object>(ZelvoEngine::Application::LoadLevelAsync(name));
    if (ClearsPause(LevelContext::get_Instance()->get_SceneKind()))
        TimeScaleControl::SetPaused(false);
}

void SceneLoader::OnLevelWasLoaded(int32_t)
{
    SetTouchInput(true);
    HideCurtain();
}
}  // namespace Game
