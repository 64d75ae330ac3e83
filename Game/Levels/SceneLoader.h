#pragma once
// SceneLoader: the one path by which the game changes scenes. Its game object is the loading
// curtain. LoadScene shows the curtain, saves progress, tells the level context the coming scene
// kind and loads the scene; the level context's scene changes hand it every request.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Enumerator.h"

namespace Game
{
class SceneLoader : public SingletonBehaviour<SceneLoader>
{
    MANAGED_CLASS(SceneLoader, SingletonBehaviour<SceneLoader>)
public:
    managed::Ref<managed::String> sceneName = managed::String::Empty();

    void Awake();
    // Shows the curtain (placed before the camera when asked), saves progress, then loads the
    // scene as the given kind over the next frames.
    virtual void LoadScene(managed::Ref<managed::String> name, int32_t kind, bool placeCurtain);
    managed::Ref<managed::String> GetLoadingSceneName() { return sceneName; }
    void ShowCurtain();
    void HideCurtain();
    void OnLevelWasLoaded(int32_t level);

private:
    managed::IEnumerator LoadRoutine(managed::Ref<managed::String> name, int32_t kind);
};
}  // namespace Game
