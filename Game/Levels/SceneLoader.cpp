/*
 * Changes scenes in two halves. LoadScene shows the curtain, saves progress and starts LoadRoutine
 * on a persistent runner, which waits for content, announces the scene and starts the engine's
 * load. OnLevelWasLoaded then gives touch input back, hides the curtain and creates the announcer.
 * The scene kind passes between the halves through LevelContext, so it has to be requested before
 * the load starts.
 */
#include "Game/Levels/SceneLoader.h"

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/SceneLoadEvents.h"
#include "Game/Levels/SceneLoadRunner.h"
#include "Game/Levels/SceneLoadedAnnouncer.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::SceneLoader, Game::kGameImage, "", "SceneLoader")
{
    MANAGED_FIELD(sceneName);
    MANAGED_FIELD(restPosition);
    MANAGED_FIELD(runner);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(LoadScene);
    MANAGED_METHOD(LoadSpecialScene);
    MANAGED_METHOD(GetLoadingSceneName);
    MANAGED_METHOD(ShowCurtain);
    MANAGED_METHOD(HideCurtain);
    MANAGED_METHOD(PlaceBeforeCamera);
    MANAGED_METHOD(SetScreenAlwaysOn);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(LoadRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kCameraName = "Main Camera";
const char* const kSecondCameraName = "Camera";
constexpr int32_t kNeverSleep = -1;
constexpr int32_t kSystemSleepSetting = -2;

void SetTouchInput(bool enabled)
{
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->set_TouchEnabled(enabled);
}

bool ClearsPause(int32_t kind) { return kind == 2 || kind == 3 || kind == 8; }
bool CarriesLevelContent(const Ref<String>& name, int32_t kind)
{
    // The gameplay scene counts under any kind; kinds 5 and 7 count under any scene name.
    return managed::StringEquals(name, String::FromUtf8(SceneLoader::kLevelSceneName)) || kind == 5 || kind == 7;
}

// The content container the scene waits for; empty when none applies.
Ref<String> ContainerOf(const Ref<String>& name, int32_t kind)
{
    // Returning first spares scenes without level content the loading of the level asset. An empty
    // name makes LoadRoutine skip the fetch and the wait.
    if (!CarriesLevelContent(name, kind))
        return String::Empty();
    Ref<LevelSceneBuilder> builder = LevelContext::get_Instance()->LoadLevelAsset();
    return builder ? builder->GetDataContainerName() : String::Empty();
}
}  // namespace

void SceneLoader::Awake()
{
    SetPersistentInstance();
    // Taken before anything moves the curtain, since PlaceBeforeCamera works out each later
    // position from it.
    restPosition = get_transform()->get_position();
    HideCurtain();
}

void SceneLoader::ShowCurtain()
{
    // Placed before it is activated, so the curtain does not appear at its old position first.
    PlaceBeforeCamera();
    get_gameObject()->SetActive(true);
}

void SceneLoader::HideCurtain() { get_gameObject()->SetActive(false); }

void SceneLoader::PlaceBeforeCamera()
{
    Ref<ZelvoEngine::GameObject> cameraObject = ZelvoEngine::GameObject::Find(String::FromUtf8(kCameraName));
    if (!cameraObject)
        cameraObject = ZelvoEngine::GameObject::Find(String::FromUtf8(kSecondCameraName));
    if (!cameraObject)
        return;
    Ref<ZelvoEngine::Camera> camera =
        managed::As<ZelvoEngine::Camera>(cameraObject->GetComponent(managed::TypeObjectOf<ZelvoEngine::Camera>()));
    if (!camera)
        return;
    Ref<ZelvoEngine::Transform> cameraTransform = cameraObject->get_transform();
    // Twice the near distance along world z: a camera at z -10 with a near plane of 0.3 puts the
    // curtain at -9.4. This relies on a camera that looks along positive z.
    const float z = cameraTransform->get_position().z + 2.0f * camera->get_nearClipPlane();
    // The world origin's height as the camera sees it. For an unrotated, unscaled camera at y 5
    // this is -5, so the curtain stands 5 above its rest height and follows the camera.
    const float dy = cameraTransform->InverseTransformPoint(0, 0, 0).y;
    get_transform()->set_position(ZelvoEngine::Vector3(restPosition.x, restPosition.y - dy, z));
}

void SceneLoader::LoadSpecialScene(int32_t)
{
    if (Ref<SceneLoader> loader = get_Instance())
        loader->LoadScene(String::FromUtf8(kSpecialSceneName), kSpecialSceneKind, true);
}

Ref<ZelvoEngine::Coroutine> SceneLoader::LoadScene(Ref<String> name, int32_t kind, bool placeCurtain)
{
    sceneName = name;
    if (placeCurtain)
        ShowCurtain();
    else
        get_gameObject()->SetActive(true);
    ProgressStore::SaveNow();
    // Made once and reused by later loads, as its object outlives the scenes.
    if (!runner)
        runner = SceneLoadRunner::Create();
    return runner->StartCoroutine(LoadRoutine(name, kind));
}

managed::IEnumerator SceneLoader::LoadRoutine(Ref<String> name, int32_t kind)
{
    // Keeps a reference to the loader in the coroutine's frame, which lives on after LoadScene has
    // returned.
    Ref<SceneLoader> self(this);
    SetTouchInput(false);
    // Gives up one frame before the level asset is loaded, so the curtain can be drawn first.
    co_yield Ref<managed::Object>();
    Ref<String> container = ContainerOf(name, kind);
    if (!managed::IsNullOrEmpty(container) && BundleStore::HasContainerSource(container))
    {
        BundleStore::StartFetch(container);
        // Real time keeps running while the game is paused, so a time scale of 0 cannot hold off
        // the timeout.
        const float start = ZelvoEngine::Time::get_realtimeSinceStartup();
        while (!BundleStore::IsContainerLoaded(container))
        {
            // With a start at 100 seconds, the load is given up on the first frame at or after
            // 130. A container that is already loaded never enters the loop.
            if (ZelvoEngine::Time::get_realtimeSinceStartup() - start >= kContainerWaitSeconds)
            {
                ZelvoEngine::Debug::LogError(String::FromUtf8("The content container '" + container->ToUtf8() +
                                                              "' did not arrive; the scene stays as it is."));
                // The scene has not been announced and no kind requested yet, so undoing the touch
                // lock and the curtain is enough to stay in the old scene.
                SetTouchInput(true);
                self->HideCurtain();
                co_return;
            }
            co_yield Ref<managed::Object>();
        }
    }
    SceneLoadEvents::RaiseLoadStarting(name);
    // Requested before the load, because OnLevelWasLoaded reads the kind back to set the screen's
    // sleep mode.
    LevelContext::get_Instance()->RequestSceneKind(kind);
    co_yield Ref<managed::Object>(ZelvoEngine::Application::LoadLevelAsync(name));
    // Kinds 2, 3 and 8 start unpaused; for other kinds this routine leaves the pause state alone.
    if (ClearsPause(LevelContext::get_Instance()->get_SceneKind()))
        TimeScaleControl::SetPaused(false);
}

void SceneLoader::SetScreenAlwaysOn(bool alwaysOn)
{
    ZelvoEngine::Screen::set_sleepTimeout(alwaysOn ? kNeverSleep : kSystemSleepSetting);
}

void SceneLoader::OnLevelWasLoaded(int32_t)
{
    SetTouchInput(true);
    HideCurtain();
    // Lines the hidden curtain up with the new scene's camera, which a later LoadScene with
    // placeCurtain false relies on.
    PlaceBeforeCamera();
    SetScreenAlwaysOn(LevelContext::get_Instance()->get_SceneKind() == static_cast<int32_t>(SceneKind::Level));
    // Created last, so listeners hear of the scene once touch input, curtain and sleep mode are
    // settled.
    ZelvoEngine::GameObject::Create(String::FromUtf8(SceneLoadedAnnouncer::kObjectName))->AddComponent<SceneLoadedAnnouncer>();
}
}  // namespace Game
