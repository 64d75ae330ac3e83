/*
 * Passes the game's calls on to the object held in Service, looked up afresh by Active for each
 * call. Beside that it keeps a count of loaded scenes: OnLevelWasLoaded raises it, ReportProgress
 * notes it for the achievement, and WasReportedInThisScene compares the two. ReportProgressChecked
 * is a gate in front of ReportProgress that asks the caller's condition about the achievement's
 * threshold.
 */
#include "Game/Contraption/AchievementReporter.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/MissingKeyException.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Platform/Managed/DynamicCast.h"

MANAGED_REGISTER(Game::AchievementReporter, Game::kGameImage, "", "AchievementReporter")
{
    MANAGED_FIELD(Service).Private();
    MANAGED_METHOD(SetService);
    MANAGED_METHOD(IsLoggedIn);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowLeaderboards);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(LoadLeaderboards);
    MANAGED_METHOD(ShowLeaderboard);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(ResendProgress);
    MANAGED_METHOD(ResetAchievements);
    MANAGED_METHOD(CloseOverlay);
    MANAGED_METHOD(IsOverlayOpen);
    MANAGED_METHOD(ReportProgressChecked);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_NATIVE_FIELD(m_ScenesLoaded);
    MANAGED_NATIVE_FIELD(m_ReportedInScene);
}

namespace Game
{
// Needs the reporter to exist: without an instance the service is dropped and not kept for later.
// A null service switches forwarding off again.
void AchievementReporter::SetService(managed::Ref<managed::Object> service)
{
    if (managed::Ref<AchievementReporter> reporter = get_Instance())
        reporter->Service = std::move(service);
}

// The scene count and the notes made with it have a meaning only while one instance lives through
// the scene changes.
void AchievementReporter::Awake() { SetPersistentInstance(); }

// The level's number is ignored, so loading the same scene again also counts as leaving it.
void AchievementReporter::OnLevelWasLoaded(int32_t) { ++m_ScenesLoaded; }

bool AchievementReporter::WasReportedInThisScene(const managed::Ref<managed::String>& achievementId) const
{
    // A null id is treated like one never reported. An achievement noted at count 2 answers true
    // while the count is 2 and false once a load has made it 3.
    const auto found = achievementId ? m_ReportedInScene.find(achievementId->ToUtf8()) : m_ReportedInScene.end();
    return found == m_ReportedInScene.end() || found->second == m_ScenesLoaded;
}

IPlatformService* AchievementReporter::Active() const
{
    // Service is typed as a plain object, so one that does not implement IPlatformService yields
    // null here, just as no service does. The pointer owns nothing; Service keeps the object
    // alive.
    return Service ? dynamic_cast<IPlatformService*>(Service.Get()) : nullptr;
}

bool AchievementReporter::IsLoggedIn()
{
    IPlatformService* service = Active();
    return service && service->IsLoggedIn();
}

void AchievementReporter::Login()
{
    if (IPlatformService* service = Active())
        service->Login();
}

void AchievementReporter::ShowAchievements()
{
    if (IPlatformService* service = Active())
        service->ShowAchievements();
}

void AchievementReporter::ShowLeaderboards()
{
    if (IPlatformService* service = Active())
        service->ShowLeaderboards();
}

void AchievementReporter::LoadAchievements()
{
    if (IPlatformService* service = Active())
        service->LoadAchievements();
}

void AchievementReporter::LoadLeaderboards()
{
    if (IPlatformService* service = Active())
        service->LoadLeaderboards();
}

void AchievementReporter::ShowLeaderboard(managed::Ref<managed::String> board)
{
    if (IPlatformService* service = Active())
        service->ShowLeaderboard(std::move(board));
}

void AchievementReporter::ReportProgress(managed::Ref<managed::String> achievementId, double percent)
{
    // Noted before the id is moved away and before the service is called, so that a confirmation
    // given during the call already finds the current scene. The note is made even without a
    // service; a null id is not noted but still passed on.
    if (achievementId)
        m_ReportedInScene[achievementId->ToUtf8()] = m_ScenesLoaded;
    if (IPlatformService* service = Active())
        service->ReportProgress(std::move(achievementId), percent);
}

void AchievementReporter::ReportScore(managed::Ref<managed::String> boardId, int64_t score,
                                      managed::Ref<ScoreReported> callback)
{
    // The callback goes to the service along with the score. Without a service it is answered here
    // at once, and it may then be null.
    if (IPlatformService* service = Active())
        service->ReportScore(std::move(boardId), score, std::move(callback));
    else if (callback)
        callback->Invoke(false);
}

void AchievementReporter::ResendProgress()
{
    // Leaves the scene notes alone, so progress sent again does not count as reported in the
    // current scene.
    if (IPlatformService* service = Active())
        service->ResendProgress();
}

void AchievementReporter::ResetAchievements()
{
    if (IPlatformService* service = Active())
        service->ResetAchievements();
}

void AchievementReporter::CloseOverlay()
{
    if (IPlatformService* service = Active())
        service->CloseOverlay();
}

bool AchievementReporter::IsOverlayOpen()
{
    IPlatformService* service = Active();
    return service && service->IsOverlayOpen();
}

bool AchievementReporter::ReportProgressChecked(managed::Ref<managed::String> achievementId,
                                                managed::Ref<ThresholdCheck> condition, double percent)
{
    managed::Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    // Comes first, so without a service the condition is never asked and, unlike in a direct
    // ReportProgress, no scene is noted.
    if (!Active() || !condition || !store)
        return false;
    int32_t threshold = 0;
    try
    {
        threshold = store->GetThreshold(achievementId);
    }
    catch (const managed::ManagedException& error)
    {
        // Only the missing key means an achievement without a definition; any other managed
        // exception goes on to the caller unchanged.
        if (!managed::As<MissingKeyException>(error.GetException()))
            throw;
        return false;
    }
    if (!condition->Invoke(threshold))
        return false;
    // The threshold serves the condition alone; the percentage is reported as given. The true that
    // follows means handed on, not confirmed by the service.
    ReportProgress(std::move(achievementId), percent);
    return true;
}
}  // namespace Game
