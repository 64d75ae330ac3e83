/*
 * Loads achievements and their descriptions from the player service, reports progress to it and
 * passes the results to managed callbacks. The service answers in completion handlers, which hand
 * their results to RunGameCenterWorkOnMainThread; the cache is filled and the callbacks are made
 * in that work. The cache lets a report be answered without the service when it would not raise
 * the known percentage. While LoadGameKit gives null, requests end without a callback.
 */
#include "Classes/GameCenterAchievements.h"

#include <map>
#include <memory>
#include <vector>

#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/GameCenterDelivery.h"
#include "Classes/GameCenterImages.h"
#include "Classes/GameCenterRecords.h"
#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Runtime/Core/Log.h"

namespace gamecenterachievements_detail
{
using playerservices::Achievement;
using AchievementCache = std::map<std::string, Achievement>;

// No value means nothing has been loaded yet, while an empty map means the player has no
// achievements so far. Only the first makes a report load before it is sent.
std::optional<AchievementCache> g_Cache;
// Read only when a report adds a new identifier to the cache, so a change does not reach entries
// already there.
bool g_ShowCompletionBanner = false;

AchievementCache MakeCache(const std::vector<Achievement>& achievements)
{
    AchievementCache cache;
    // If an identifier comes twice, the later entry wins.
    for (const Achievement& achievement : achievements)
        cache[achievement.identifier] = achievement;
    return cache;
}

// One load of descriptions: its own count of finished images.
struct ImageLoad
{
    size_t descriptions = 0;
    size_t finished = 0;
};

class AchievementWrapper
{
public:
    static AchievementWrapper& Shared()
    {
        // Never deleted, so the pointer held by the screen's done handler stays valid until the
        // process ends.
        static AchievementWrapper* s_Wrapper = new AchievementWrapper();
        return *s_Wrapper;
    }

    static void LoadAchievementDescriptions()
    {
        playerservices::PlayerServices* services = LoadGameKit();
        if (services == nullptr)
            return;
        services->LoadAchievementDescriptions(
            [](const std::vector<playerservices::AchievementDescription>* descriptions, const playerservices::Error* error) {
                std::optional<std::vector<playerservices::AchievementDescription>> found;
                // The work may run after this handler has returned, so it carries copies and not
                // the service's pointers. An answer with neither an error nor a list counts as
                // failed, with an empty text.
                if (error == nullptr && descriptions != nullptr)
                    found = *descriptions;
                const std::string failure = error != nullptr ? error->description : "";
                RunGameCenterWorkOnMainThread([found, failure] { DescriptionsLoaded(found, failure); });
            });
    }

    static void DescriptionsLoaded(const std::optional<std::vector<playerservices::AchievementDescription>>& descriptions,
                                   const std::string& failure)
    {
        if (!descriptions)
        {
            ConsolePrintf("Failed to load achievement descriptions %s\n", failure.c_str());
            // The failure is answered as well: a clear with count 0, then the trigger, so the
            // waiting side is not left without an end.
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        const size_t count = descriptions->size();
        // Invoked directly, like the records below, so that the clear comes before the first
        // SetAchievementDescription.
        InvokeGameCenterCallback("ClearAchievementDescriptions", static_cast<int32_t>(count));
        if (count == 0)
        {
            // With no descriptions no image handler would run, so the trigger has to come from
            // here.
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        // Shared by the image handlers, which can outlive this call; the last one to go frees it.
        auto load = std::make_shared<ImageLoad>();
        load->descriptions = count;
        for (size_t i = 0; i < count; ++i)
        {
            const int32_t index = static_cast<int32_t>(i);
            managed::Ref<managed::Object> record = MakeAchievementDescriptionData((*descriptions)[i]);
            // The record is set before its image is requested. Images may arrive in any order, and
            // the index ties each one to its record.
            InvokeGameCenterRecordCallback("SetAchievementDescription", record.Get(), index);
            LoadGameKit()->LoadAchievementImage(
                (*descriptions)[i].identifier, [load, index](const playerservices::Bytes* image, const playerservices::Error* error) {
                    std::optional<playerservices::Bytes> found;
                    if (error == nullptr && image != nullptr)
                        found = *image;
                    RunGameCenterWorkOnMainThread([load, index, found] {
                        // Counted whether or not an image came. With 3 descriptions and one failed
                        // image the count still goes 1, 2, 3, and the trigger is queued at 3;
                        // counting only successes would leave it at 2 and the trigger would never
                        // come.
                        ++load->finished;
                        if (found)
                        {
                            managed::Ref<managed::Object> texture = CreateTextureFromPNG(*found);
                            InvokeGameCenterObjectCallback("SetAchievementDescriptionImage", texture.Get(), index);
                        }
                        if (load->finished == load->descriptions)
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    });
                });
        }
    }

    static void LoadAchievements()
    {
        playerservices::PlayerServices* services = LoadGameKit();
        if (services == nullptr)
            return;
        services->LoadAchievements([](const std::vector<Achievement>* achievements, const playerservices::Error* error) {
            std::optional<std::vector<Achievement>> found;
            if (error == nullptr && achievements != nullptr)
                found = *achievements;
            const std::string failure = error != nullptr ? error->description : "";
            RunGameCenterWorkOnMainThread([found, failure] { AchievementsLoaded(found, failure); });
        });
    }

    static void AchievementsLoaded(const std::optional<std::vector<Achievement>>& achievements, const std::string& failure)
    {
        managed::Ref<managed::ArrayBase> array;
        if (!achievements)
        {
            ConsolePrintf("Failed to load achievements %s\n", failure.c_str());
            // A failed load gives an empty array, so the callback still comes, and the cache keeps
            // what it held before.
            array = MakeAchievementDataArray({});
        }
        else
        {
            for (size_t i = 0; i < achievements->size(); ++i)
            {
                const Achievement& achievement = (*achievements)[i];
                ConsolePrintf("Nr %d: %s - %d - %s\n", static_cast<int>(i), achievement.identifier.c_str(),
                              achievement.IsCompleted() ? 1 : 0, DescribeDate(achievement.lastReportedDate).c_str());
            }
            // The whole cache is replaced, so percentages noted by earlier reports give way to the
            // loaded ones.
            g_Cache = MakeCache(*achievements);
            array = MakeAchievementDataArray(*achievements);
        }
        if (!array.IsNull())
            InvokeGameCenterCallback("AchievementCallbackWrapper", array.Get());
    }

    static void ReportProgress(double percent, const std::string& identifier)
    {
        playerservices::PlayerServices* services = LoadGameKit();
        if (services == nullptr)
            return;
        // With a cache the report is decided at once. Without one the achievements are loaded
        // first, and the percentage and identifier travel along in the handlers.
        if (g_Cache)
        {
            ReportProgressWithCache(percent, identifier);
            return;
        }
        services->LoadAchievements([percent, identifier](const std::vector<Achievement>* achievements,
                                                         const playerservices::Error* error) {
            std::optional<std::vector<Achievement>> found;
            if (error == nullptr && achievements != nullptr)
                found = *achievements;
            RunGameCenterWorkOnMainThread([percent, identifier, found] {
                // The report that waited for the load still gets its answer.
                if (!found)
                {
                    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                    return;
                }
                // Several reports can be waiting for a load at the same time. The first answer
                // fills the cache, and later ones leave it alone, because it already holds the
                // percentage noted by the first report.
                if (!g_Cache)
                    g_Cache = MakeCache(*found);
                ReportProgressWithCache(percent, identifier);
            });
        });
    }

    // The cache must hold a value on entry. With 50 cached, a report of 30 or 50 is answered with
    // 0 and not sent, while 75 is stored and sent. An entry at 100 takes no further reports.
    static void ReportProgressWithCache(double percent, const std::string& identifier)
    {
        AchievementCache& cache = *g_Cache;
        auto cached = cache.find(identifier);
        bool report = true;
        if (cached != cache.end())
        {
            // The comparison is negated so that a percentage that is not a number is refused too.
            if (cached->second.percentComplete >= 100.0 || !(percent > cached->second.percentComplete))
                report = false;
            else
                cached->second.percentComplete = percent;
        }
        else
        {
            // An identifier not yet in the cache is reported whatever its percentage, even 0; the
            // same report repeated is then dropped.
            Achievement achievement;
            achievement.identifier = identifier;
            achievement.percentComplete = percent;
            // On older systems the field keeps the default of the record.
            if (IsGameCenterSystemAtLeast("5.0"))
                achievement.showsCompletionBanner = g_ShowCompletionBanner;
            cached = cache.emplace(identifier, achievement).first;
        }
        if (!report)
        {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // Sent or dropped, a report ends in the same callback: 1 when the service took it, 0
        // otherwise.
        LoadGameKit()->ReportAchievement(cached->second, [](const playerservices::Error* error) {
            const int32_t result = error == nullptr ? 1 : 0;
            RunGameCenterWorkOnMainThread([result] { QueueGameCenterCallback("ProgressCallbackWrapper", result); });
        });
    }

    void ShowAchievementsUI()
    {
        playerservices::PlayerServices* services = LoadGameKit();
        if (services == nullptr)
            return;
        // The member owns the screen while it is shown; asking again replaces the one held before.
        m_AchievementsView = services->CreateAchievementsScreen();
        if (!m_AchievementsView)
            return;
        // Set before the screen is presented, so that Done cannot come without a handler.
        m_AchievementsView->SetDoneHandler([this](playerservices::ServiceScreen& screen) { AchievementViewControllerDidFinish(screen); });
        if (uikit::ViewController* presenter = GetGameCenterPresenter())
            presenter->PresentViewController(m_AchievementsView.get(), true);
    }

    void AchievementViewControllerDidFinish(playerservices::ServiceScreen& screen)
    {
        // The screen goes on a later turn: its own Done button is still sending.
        std::shared_ptr<playerservices::ServiceScreen> finished(std::move(m_AchievementsView));
        screen.DismissViewController(true);
        // The empty body is there for its capture, which holds the screen until this work has run.
        RunGameCenterWorkOnMainThread([finished] {});
    }

    void Reset() { m_AchievementsView.reset(); }

private:
    std::unique_ptr<playerservices::AchievementsScreen> m_AchievementsView;
};
}  // namespace gamecenterachievements_detail

using namespace gamecenterachievements_detail;

void GameCenterLoadAchievementDescriptions() { AchievementWrapper::LoadAchievementDescriptions(); }

void GameCenterLoadAchievements() { AchievementWrapper::LoadAchievements(); }

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    AchievementWrapper::ReportProgress(percent, identifier);
}

void GameCenterResetAllAchievements()
{
    playerservices::PlayerServices* services = LoadGameKit();
    if (services == nullptr)
        return;
    services->ResetAchievements([](const playerservices::Error* error) {
        const int32_t result = error == nullptr ? 1 : 0;
        RunGameCenterWorkOnMainThread([result] { QueueGameCenterCallback("TriggerResetAchievementCallback", result); });
    });
}

void GameCenterShowDefaultAchievementBanner(bool show) { g_ShowCompletionBanner = show; }

void GameCenterShowAchievementsUI() { AchievementWrapper::Shared().ShowAchievementsUI(); }

std::optional<playerservices::Achievement> GetCachedGameCenterAchievement(const std::string& identifier)
{
    // A missing cache and an unknown identifier give the same empty result. A found entry is
    // returned as a copy, so later reports do not change it.
    if (!g_Cache)
        return std::nullopt;
    auto found = g_Cache->find(identifier);
    return found != g_Cache->end() ? std::optional<Achievement>(found->second) : std::nullopt;
}

void ResetGameCenterAchievements()
{
    // Removed, not just emptied, so the next report loads the achievements again.
    g_Cache.reset();
    g_ShowCompletionBanner = false;
    AchievementWrapper::Shared().Reset();
}
