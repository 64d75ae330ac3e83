#pragma once
// StartupSequence: the first scene's behaviour. It shows the splash screens one after another,
// then (on a device) fetches the remote configuration and offers the age and gender query through
// the update agent, shows a progress panel while downloadable content arrives, waits for the
// overlay panel and loads the main menu. With the network reachable it begins once the cloud
// services are ready, or after 30 s of real time when they never say so.
#include "Game/Framework/BundleProgress.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
struct SplashEntry
{
    MANAGED_VALUE_TYPE(SplashEntry)
    managed::Ref<ZelvoEngine::GameObject> prefab;
    float time = 0;
};

class StartupSequence final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StartupSequence, ZelvoEngine::MonoBehaviour)
public:
    using Splashes = managed::List<SplashEntry>;

    static constexpr const char* kLegacyStartupKey = "startup_seen";
    static constexpr const char* kProgressPanelPath = "StartupProgressPanel";
    static constexpr const char* kProgressChildName = "Progress";
    static constexpr const char* kShadowChildName = "Shadow";
    static constexpr const char* kCheckingTitle = "Checking content";
    static constexpr const char* kDownloadingTitle = "Downloading";
    static constexpr const char* kDoneText = " 100%";
    // The longest wait for the cloud services, in seconds of real time.
    static constexpr float kServicesWaitLimit = 30.0f;

    managed::Ref<Splashes> splashes;
    managed::Ref<UpdateAgent> updateAgent;
    managed::Ref<TextLabel> progressLabel;
    managed::Ref<TextLabel> progressLabelShadow;
    managed::Ref<ZelvoEngine::TextMesh> progressTitle;
    managed::Ref<ZelvoEngine::TextMesh> progressTitleShadow;
    bool waitingForQuery = false;
    managed::Ref<managed::String> currentTitle;
    bool mainStarted = false;
    // Cleared by a game that ships without the cloud services: it waits for none of them, fetches
    // no configuration and offers no age query (both go to the services).
    bool cloudServices = true;

    // The real time the waits for the services are measured in (tests set their own).
    static float (*realtime)();

    void Construct();
    void Start();
    void OnDestroy();
    void OnServicesReady(bool ready);
    managed::Ref<ZelvoEngine::GameObject> SpawnSplash(int32_t index);
    static void DestroySplash(managed::Ref<ZelvoEngine::GameObject> splash);
    void OnConfigFetched(int32_t status);
    void OnQueryFinished(bool outcome);
    void OnProgress(managed::Ref<BundleProgress> progress);
    // " 1/3" before the first bytes, then " 2/3 50%".
    static managed::Ref<managed::String> ProgressText(const managed::Ref<BundleProgress>& progress);
    void Finish();

    managed::IEnumerator MainRoutine();
    managed::IEnumerator ProgressRoutine();
    // Starts the main routine when the services have not said they are ready within the limit.
    managed::IEnumerator ServicesReadyLimit();

private:
    void StartMainRoutine();
    void ShowProgressTitle(const managed::Ref<managed::String>& title);
    void ShowProgressText(const managed::Ref<managed::String>& text);
};
}  // namespace Game
