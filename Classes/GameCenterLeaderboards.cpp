/*
 * Reports scores, loads them for a leaderboard object or for the platform class, and shows the
 * leaderboard screen. Both kinds of load go through LoadScores and end in ScoresLoaded on the main
 * thread, where the owner decides who gets the answer. An owner record is shared between a request
 * and its loads in flight, so releasing the request detaches answers that are still to come. The
 * screen is owned by one shared wrapper until its done handler gives it up.
 */
#include "Classes/GameCenterLeaderboards.h"

#include <optional>
#include <vector>

#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/GameCenterDelivery.h"
#include "Classes/GameCenterRecords.h"
#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Runtime/Core/Log.h"

// The GcLeaderboard that receives a request's answer; null once the request is released.
struct GameCenterLeaderboardOwner
{
    // A plain pointer that keeps nothing alive: the request must be released before the object
    // goes away.
    managed::Object* object = nullptr;
};

namespace gamecenterleaderboards_detail
{
using playerservices::Leaderboard;
using playerservices::ScoreLoadResult;

// The answer of a score load on the main thread: to the owner when there is one (and it is still
// attached), else to ScoreLoaderCallbackWrapper.
void ScoresLoaded(const std::shared_ptr<GameCenterLeaderboardOwner>& owner, const ScoreLoadResult& result,
                  const std::optional<std::string>& failure)
{
    // No owner record means a load by category alone; a record with a null object means the
    // request was released, and its answer is dropped.
    if (owner && owner->object == nullptr)
        return;
    managed::Ref<managed::ArrayBase> array =
        MakeScoreDataArray(failure ? std::vector<playerservices::Score>() : result.scores, result.scores.size());
    if (failure)
    {
        ConsolePrintf("Failed to load scores %s\n", failure->c_str());
        // On failure the board's own methods are not called; the queued 0 is all it gets.
        if (owner)
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
    }
    else
    {
        for (size_t i = 0; i < result.scores.size(); ++i)
        {
            const playerservices::Score& score = result.scores[i];
            ConsolePrintf("Nr %d: %s - %s - %s\n", static_cast<int>(i), score.playerID.c_str(),
                          score.formattedValue.c_str(), DescribeDate(score.date).c_str());
        }
        if (owner)
        {
            // Held for the calls: the board's own methods may drop the last other reference.
            managed::Ref<managed::Object> board(owner->object);
            // The board is filled by direct calls before the closing callback is queued, so script
            // code finds it complete when the 1 arrives.
            InvokeGameCenterOwnerArray(board.Get(), "SetScores", array.Get());
            // Without a local score SetLocalScore is not called, and the board keeps what it had.
            if (result.localPlayerScore)
            {
                managed::Ref<managed::Object> local = MakeScoreData(*result.localPlayerScore);
                InvokeGameCenterOwnerRecord(board.Get(), "SetLocalScore", local.Get());
            }
            InvokeGameCenterOwnerUInt32(board.Get(), "SetMaxRange", result.maxRange);
            InvokeGameCenterOwnerObject(board.Get(), "SetTitle", PlatformString(result.title).Get());
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
        }
    }
    // A load without an owner has this one answer for success and failure alike; a failure's array
    // is built from an empty list of scores.
    if (!owner && !array.IsNull())
        InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", array.Get());
}

void LoadScores(const std::shared_ptr<Leaderboard>& leaderboard, std::shared_ptr<GameCenterLeaderboardOwner> owner)
{
    playerservices::PlayerServices* services = LoadGameKit();
    // Without the service no request is made and no callback follows.
    if (services == nullptr)
        return;
    services->LoadScores(leaderboard, [owner](const ScoreLoadResult& result, const playerservices::Error* error) {
        std::optional<std::string> failure;
        // The text is copied because the error pointer is not kept beyond this callback.
        if (error != nullptr)
            failure = error->description;
        RunGameCenterWorkOnMainThread([owner, result, failure] { ScoresLoaded(owner, result, failure); });
    });
}

class LeaderboardWrapper
{
public:
    static LeaderboardWrapper& Shared()
    {
        // Created once and never deleted, so the this pointer captured by the done handler stays
        // valid.
        static LeaderboardWrapper* s_Wrapper = new LeaderboardWrapper();
        return *s_Wrapper;
    }

    void ShowLeaderboardUI(const std::string* category, int32_t timeScope)
    {
        playerservices::PlayerServices* services = LoadGameKit();
        if (services == nullptr)
            return;
        // Assigning here destroys a screen still held from an earlier call.
        m_LeaderboardController = services->CreateLeaderboardScreen();
        if (!m_LeaderboardController)
            return;
        m_LeaderboardController->SetDoneHandler(
            [this](playerservices::ServiceScreen& screen) { LeaderboardViewControllerDidFinish(screen); });
        // Without a category the time scope is ignored too, and the screen keeps its own settings
        // for both.
        if (category != nullptr)
        {
            m_LeaderboardController->SetCategory(*category);
            m_LeaderboardController->SetTimeScope(timeScope);
        }
        // The presenter gets a raw pointer; ownership stays with m_LeaderboardController. With no
        // presenter the screen is held but not shown.
        if (uikit::ViewController* presenter = GetGameCenterPresenter())
            presenter->PresentViewController(m_LeaderboardController.get(), true);
    }

    void LeaderboardViewControllerDidFinish(playerservices::ServiceScreen& screen)
    {
        screen.DismissViewController(true);
        // The screen goes on a later turn: its own Done button is still sending.
        std::shared_ptr<playerservices::ServiceScreen> finished(std::move(m_LeaderboardController));
        // The work does nothing by itself: its capture holds the screen, which is destroyed when
        // the posted work is discarded. The member is already null, so a new screen can be opened
        // meanwhile.
        RunGameCenterWorkOnMainThread([finished] {});
    }

    void Reset() { m_LeaderboardController.reset(); }

private:
    std::unique_ptr<playerservices::LeaderboardScreen> m_LeaderboardController;
};
}  // namespace gamecenterleaderboards_detail

using namespace gamecenterleaderboards_detail;

void GameCenterReportScore(int64_t score, const std::string& category)
{
    playerservices::PlayerServices* services = LoadGameKit();
    if (services == nullptr)
        return;
    services->ReportScore(category, score, [](const playerservices::Error* error) {
        // Becomes 1 for success and 0 for an error, then takes two steps: the main thread's turn,
        // and from there the callback queue.
        const int32_t result = error == nullptr ? 1 : 0;
        RunGameCenterWorkOnMainThread([result] { QueueGameCenterCallback("ScoreCallbackWrapper", result); });
    });
}

void GameCenterLoadScores(const std::string& category)
{
    auto leaderboard = std::make_shared<Leaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = playerservices::kTimeScopeAllTime;
    // Start 1 with length 1 asks for a single entry, the first of the category.
    leaderboard->rangeStart = 1;
    leaderboard->rangeLength = 1;
    // The null owner sends the answer to ScoreLoaderCallbackWrapper.
    LoadScores(leaderboard, nullptr);
}

GcLeaderboardRequest* CreateGcLeaderboardRequest(managed::Object* owner, managed::ArrayBase* identifiers, bool forPlayers)
{
    auto* request = new GcLeaderboardRequest();
    // The identifiers are read only for a board limited to given players; otherwise they are
    // ignored.
    request->leaderboard = forPlayers ? std::make_shared<Leaderboard>(GameCenterIdentifiers(identifiers))
                                      : std::make_shared<Leaderboard>();
    request->owner = std::make_shared<GameCenterLeaderboardOwner>();
    request->owner->object = owner;
    return request;
}

void LoadGcLeaderboardScores(GcLeaderboardRequest& request, const std::string& category, int32_t rangeStart,
                             int32_t rangeLength, int32_t playerScope, int32_t timeScope)
{
    // The same Leaderboard serves each load of the request, so all five settings are overwritten
    // every time.
    Leaderboard& leaderboard = *request.leaderboard;
    leaderboard.category = category;
    leaderboard.timeScope = timeScope;
    leaderboard.playerScope = playerScope;
    leaderboard.rangeStart = rangeStart;
    leaderboard.rangeLength = rangeLength;
    // The service works on this shared object, which is how IsGcLeaderboardLoading can ask it
    // about the load.
    LoadScores(request.leaderboard, request.owner);
}

bool IsGcLeaderboardLoading(const GcLeaderboardRequest& request) { return request.leaderboard->IsLoading(); }

void ReleaseGcLeaderboardRequest(GcLeaderboardRequest* request)
{
    if (request == nullptr)
        return;
    // Cleared before the delete: a load in flight still shares the owner record, and ScoresLoaded
    // then finds null and stops.
    request->owner->object = nullptr;
    delete request;
}

void GameCenterShowLeaderboardUI(const std::string* category, int32_t timeScope)
{
    LeaderboardWrapper::Shared().ShowLeaderboardUI(category, timeScope);
}

void ResetGameCenterLeaderboards() { LeaderboardWrapper::Shared().Reset(); }
