/*
 * Runs the startup as a chain of coroutines. Start either begins MainRoutine at once or waits for
 * OnServicesReady, which the services' event or the ServicesReadyLimit timer calls; mainStarted
 * lets only the first of them through. MainRoutine shows the splashes, starts the configuration
 * and age query, and runs ProgressRoutine while these are still open. The query's callback clears
 * waitingForQuery, and only then does the routine go on to the overlay and Finish.
 */
#include "Game/Levels/StartupSequence.h"

#include <cstdio>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Utility/LocalizationManager.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::SplashEntry, Game::kGameImage, "", "SplashEntry")
{
    // Lets the engine store the entries inside the splashes list of StartupSequence.
    builder.Serializable();
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(time);
}

MANAGED_REGISTER(Game::StartupSequence, Game::kGameImage, "", "StartupSequence")
{
    builder.Sealed();
    MANAGED_FIELD(splashes);
    MANAGED_FIELD(updateAgent);
    MANAGED_FIELD(progressLabel);
    MANAGED_FIELD(progressLabelShadow);
    MANAGED_FIELD(progressTitle);
    MANAGED_FIELD(progressTitleShadow);
    MANAGED_FIELD(waitingForQuery);
    MANAGED_FIELD(currentTitle);
    MANAGED_FIELD(mainStarted);
    MANAGED_FIELD(cloudServices);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnServicesReady);
    MANAGED_METHOD(SpawnSplash);
    MANAGED_METHOD(DestroySplash);
    MANAGED_METHOD(OnConfigFetched);
    MANAGED_METHOD(OnQueryFinished);
    MANAGED_METHOD(OnProgress);
    MANAGED_METHOD(Finish);
    MANAGED_METHOD(MainRoutine);
    MANAGED_METHOD(ProgressRoutine);
    MANAGED_METHOD(ServicesReadyLimit);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Real time keeps running when the game's time scale is changed, so the limits hold even then.
float (*StartupSequence::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

namespace
{
bool NetworkReachable() { return ZelvoEngine::Application::get_internetReachability() != 0; }

// Builds a new delegate at each call. Removal works because it names the same object and method as
// the one that was added, so no handler has to be stored.
Ref<OnlineServices::InitialisedHandler> ReadyHandlerOf(StartupSequence* sequence)
{
    return OnlineServices::InitialisedHandler::FromMethod(Ref<StartupSequence>(sequence), &StartupSequence::OnServicesReady);
}

Ref<BundleStore::ProgressHandler> ProgressHandlerOf(StartupSequence* sequence)
{
    return BundleStore::ProgressHandler::FromMethod(Ref<StartupSequence>(sequence), &StartupSequence::OnProgress);
}

// The label's own text again, in the current language, when there is a localisation.
void RelocalizeLabel(const Ref<TextLabel>& label)
{
    if (label && LocalizationManager::get_Instance())
        label->Apply(nullptr);
}

void SetLabelSuffix(const Ref<TextLabel>& label, const Ref<String>& text)
{
    // A label without an entry takes no suffix and is passed over.
    if (label && label->entry)
        label->SetSuffix(text);
}

void SetTitleText(const Ref<ZelvoEngine::TextMesh>& title, const Ref<String>& text)
{
    if (title)
        title->set_text(text);
}
}  // namespace

void StartupSequence::Construct()
{
    MonoBehaviour::Construct();
    splashes = managed::New<Splashes>();
    currentTitle = String::Empty();
}

void StartupSequence::Start()
{
    updateAgent = UpdateAgent::Create();
    ProgressStore::DeleteKey(String::FromUtf8(kLegacyStartupKey), ProgressStore::LocalStore);
    // Nothing to wait for in these cases: services not used, ready already, or no network to reach
    // them by.
    if (!cloudServices || OnlineServices::IsReady() || !NetworkReachable())
    {
        StartMainRoutine();
        return;
    }
    // Subscribed before the timer starts; whichever comes first goes through OnServicesReady,
    // which takes the handler off again.
    OnlineServices::Initialised = OnlineServices::InitialisedHandler::Combine(OnlineServices::Initialised, ReadyHandlerOf(this));
    StartCoroutine(ServicesReadyLimit());
}

void StartupSequence::OnDestroy()
{
    // The event is static and outlives this object, so a handler left on it would still call into
    // the destroyed sequence.
    OnlineServices::Initialised = OnlineServices::InitialisedHandler::Remove(OnlineServices::Initialised, ReadyHandlerOf(this));
}

void StartupSequence::OnServicesReady(bool)
{
    OnlineServices::Initialised = OnlineServices::InitialisedHandler::Remove(OnlineServices::Initialised, ReadyHandlerOf(this));
    StartMainRoutine();
}

void StartupSequence::StartMainRoutine()
{
    // A late ready event after the time limit, or the reverse, must not run the startup twice.
    if (mainStarted)
        return;
    mainStarted = true;
    StartCoroutine(MainRoutine());
}

managed::IEnumerator StartupSequence::ServicesReadyLimit()
{
    const float start = realtime();
    // Checked once a frame: started at 2 s, it gives up on the first frame after 32 s. It ends
    // early once the main routine has begun.
    while (!mainStarted && realtime() - start <= kServicesWaitLimit)
        co_yield nullptr;
    if (!mainStarted)
        OnServicesReady(false);
}

Ref<GameObject> StartupSequence::SpawnSplash(int32_t index)
{
    Ref<GameObject> splash = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(
        splashes->get_Item(index).prefab.Get(), ZelvoEngine::Vector3(0, 0, 0), ZelvoEngine::Quaternion::get_identity()));
    // A clone takes over its prefab's active state, so a prefab saved inactive would not show
    // without this.
    splash->SetActive(true);
    return splash;
}

void StartupSequence::DestroySplash(Ref<GameObject> splash)
{
    if (!splash)
        return;
    // Destroy takes effect only at the end of the frame; switching the object off hides it at
    // once.
    splash->SetActive(false);
    ZelvoEngine::Object::Destroy(splash.Get());
}

managed::IEnumerator StartupSequence::MainRoutine()
{
    if (splashes->get_Count() > 0)
    {
        Ref<GameObject> shown = SpawnSplash(0);
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(splashes->get_Item(0).time);
        for (int32_t index = 1; index < splashes->get_Count(); ++index)
        {
            // The next splash exists before the previous one goes, so there is no gap between
            // them. The last one is not destroyed here and stays up during the waits that follow.
            Ref<GameObject> next = SpawnSplash(index);
            DestroySplash(shown);
            shown = next;
            co_yield managed::New<ZelvoEngine::WaitForSeconds>(splashes->get_Item(index).time);
        }
    }
    // Read after the splashes, so a connection that came or went meanwhile is taken into account.
    const bool reachable = NetworkReachable();
    if (!cloudServices)
        waitingForQuery = false;
    else if (ZelvoEngine::Application::get_isEditor())
    {
        // In the editor neither the fetch nor the query runs; status 0 is stored in place of a
        // fetched one.
        ProgressStore::SetInt(String::FromUtf8(UpdateAgent::kConfigStatusKey), 0, ProgressStore::LocalStore);
        waitingForQuery = false;
    }
    else
    {
        // Set before the query or fetch starts, so that a callback arriving at once can clear it
        // and is not overwritten.
        waitingForQuery = true;
        if (!reachable)
            updateAgent->ShowAgeQuery(UpdateAgent::QueryCallback::FromMethod(Ref<StartupSequence>(this), &StartupSequence::OnQueryFinished));
        else
        {
            // A fresh limit, apart from the one in ServicesReadyLimit. When it runs out the fetch
            // is tried all the same.
            const float start = realtime();
            while (!OnlineServices::IsReady() && realtime() - start <= kServicesWaitLimit)
                co_yield nullptr;
            updateAgent->FetchConfig(UpdateAgent::FetchCallback::FromMethod(Ref<StartupSequence>(this), &StartupSequence::OnConfigFetched));
        }
    }
    // The download panel runs while the query may still be open; both must be done before the
    // overlay's turn.
    co_yield StartCoroutine(ProgressRoutine());
    while (waitingForQuery)
        co_yield nullptr;
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
    {
        overlay->Initialize();
        // The overlay is tested again each frame, since it may go away while it is being waited
        // for.
        while (overlay && overlay->get_IsWaiting())
            co_yield nullptr;
    }
    Finish();
}

void StartupSequence::OnConfigFetched(int32_t status)
{
    // The status is stored before the query opens, and the query follows whatever the status is.
    ProgressStore::SetInt(String::FromUtf8(UpdateAgent::kConfigStatusKey), status, ProgressStore::LocalStore);
    updateAgent->ShowAgeQuery(UpdateAgent::QueryCallback::FromMethod(Ref<StartupSequence>(this), &StartupSequence::OnQueryFinished));
}

void StartupSequence::OnQueryFinished(bool) { waitingForQuery = false; }

managed::IEnumerator StartupSequence::ProgressRoutine()
{
    BundleStore::add_ProgressChanged(ProgressHandlerOf(this));
    Ref<ZelvoEngine::Object> panelPrefab = ZelvoEngine::Resources::Load(String::FromUtf8(kProgressPanelPath));
    // With every bundle in place there is nothing to wait for.
    while (!BundleStore::Downloading && !BundleStore::AllBundlesLoaded && !BundleStore::AllLoaded())
        co_yield nullptr;
    // Without a running download the panel is skipped altogether.
    if (BundleStore::Downloading && !BundleStore::AllBundlesLoaded)
    {
        Ref<GameObject> panel;
        if (panelPrefab)
            panel = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(panelPrefab.Get()));
        // If the panel or its named children are missing, the label and title fields stay null.
        // The show functions then do nothing, but the waits below still hold the startup until the
        // content is there.
        if (panel)
        {
            if (Ref<ZelvoEngine::Transform> child = panel->get_transform()->Find(String::FromUtf8(kProgressChildName)))
            {
                progressLabel = child->GetComponent<TextLabel>();
                progressTitle = child->GetComponent<ZelvoEngine::TextMesh>();
                if (Ref<ZelvoEngine::Transform> shadow = child->Find(String::FromUtf8(kShadowChildName)))
                {
                    progressLabelShadow = shadow->GetComponent<TextLabel>();
                    progressTitleShadow = shadow->GetComponent<ZelvoEngine::TextMesh>();
                }
            }
        }
        ShowProgressTitle(String::FromUtf8(kCheckingTitle));
        ShowProgressText(String::Empty());
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(0.5f);
        while (!BundleStore::AllBundlesLoaded)
            co_yield nullptr;
        ShowProgressText(String::FromUtf8(kDoneText));
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(0.5f);
        if (panel)
            ZelvoEngine::Object::Destroy(panel.Get());
    }
    // Bundles may all be loaded while the download flag is still up; the handler stays on until
    // that clears too.
    while (BundleStore::Downloading)
        co_yield nullptr;
    BundleStore::remove_ProgressChanged(ProgressHandlerOf(this));
}

void StartupSequence::ShowProgressTitle(const Ref<String>& title)
{
    currentTitle = title;
    // The plain title goes in first and the labels are applied after it, so without a localisation
    // the plain title remains.
    SetTitleText(progressTitle, title);
    SetTitleText(progressTitleShadow, title);
    RelocalizeLabel(progressLabel);
    RelocalizeLabel(progressLabelShadow);
}

void StartupSequence::ShowProgressText(const Ref<String>& text)
{
    SetLabelSuffix(progressLabel, text);
    SetLabelSuffix(progressLabelShadow, text);
}

Ref<String> StartupSequence::ProgressText(const Ref<BundleProgress>& progress)
{
    char text[96];
    // Done below 0.01 counts as not started and gives no percentage. File 2 of 3 with Done 5 and
    // Total 10 gives " 2/3 50%"; a Total of zero gives 0% instead of a division by zero. The
    // leading space sets the suffix off from the title.
    if (progress->Done < 0.01)
        std::snprintf(text, sizeof text, " %d/%d", progress->FileIndex, progress->FileCount);
    else
    {
        const double percent = progress->Total > 0 ? progress->Done / progress->Total * 100.0 : 0.0;
        std::snprintf(text, sizeof text, " %d/%d %.0f%%", progress->FileIndex, progress->FileCount, percent);
    }
    return String::FromUtf8(text);
}

void StartupSequence::OnProgress(Ref<BundleProgress> progress)
{
    if (!progress)
        return;
    Ref<String> title = String::FromUtf8(progress->Done < 0.01 ? kCheckingTitle : kDownloadingTitle);
    // Compares the characters, as the title is a new string at each call. The labels are applied
    // again only when the title changes, while the suffix is renewed at every report.
    if (!currentTitle || currentTitle->View() != title->View())
        ShowProgressTitle(title);
    ShowProgressText(ProgressText(progress));
}

void StartupSequence::Finish()
{
    // Takes effect at the end of the frame, so the lines below still run on a live object.
    ZelvoEngine::Object::Destroy(this);
    UpdateAgent::DestroyUnlessRequired(updateAgent);
    LevelContext::LoadMenuScene(true);
}
}  // namespace Game
