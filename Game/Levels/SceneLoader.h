#pragma once
// SceneLoader: the one path by which the game changes scenes. Its game object is the loading
// curtain, shown from LoadScene until the engine reports the new level. A load saves progress,
// switches touch input off for the old scene, fetches a level's content container when it has a
// source and is not loaded, waits (at most kContainerWaitSeconds of real time) for it, announces
// the scene, tells the level context the coming scene kind and loads the scene; a container that
// does not arrive in time is logged and the load is given up, with touch input back on and the
// curtain hidden. After the load the screen is kept awake in level scenes only.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Levels/SceneLoadRunner.h"
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class SceneLoader : public SingletonBehaviour<SceneLoader>
{
    MANAGED_CLASS(SceneLoader, SingletonBehaviour<SceneLoader>)
public:
    // The scene every played level is loaded into.
    static constexpr const char* kLevelSceneName = "Gameplay";
    static constexpr const char* kSpecialSceneName = "SpecialScene";
    static constexpr int32_t kSpecialSceneKind = 10;
    static constexpr float kContainerWaitSeconds = 30.0f;

    managed::Ref<managed::String> sceneName = managed::String::Empty();
    ZelvoEngine::Vector3 restPosition;
    // Where the load routines run, made on the first load.
    managed::Ref<SceneLoadRunner> runner;

    void Awake();
    // Shows the curtain (placed before the camera when asked), saves progress, then loads the
    // scene as the given kind over the next frames; the routine it starts ends after the load.
    virtual managed::Ref<ZelvoEngine::Coroutine> LoadScene(managed::Ref<managed::String> name, int32_t kind, bool placeCurtain);
    managed::Ref<managed::String> GetLoadingSceneName() { return sceneName; }
    // The special scene, as its own kind, behind the curtain; nothing without a loader.
    static void LoadSpecialScene(int32_t argument);
    void ShowCurtain();
    void HideCurtain();
    // Puts the curtain just beyond the camera's near plane, at its own x.
    void PlaceBeforeCamera();
    // The screen never dims when true; it follows the system setting when false.
    static void SetScreenAlwaysOn(bool alwaysOn);
    void OnLevelWasLoaded(int32_t level);

    managed::IEnumerator LoadRoutine(managed::Ref<managed::String> name, int32_t kind);
};
}  // namespace Game
