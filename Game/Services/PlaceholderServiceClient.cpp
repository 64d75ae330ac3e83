#include "Game/Services/PlaceholderServiceClient.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"

MANAGED_REGISTER(Game::ServiceAchievement, Game::kGameImage, "", "ServiceAchievement")
{
    builder.Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(title);
    MANAGED_FIELD(description);
    MANAGED_FIELD(lockedDescription);
    MANAGED_FIELD(percentStep);
    MANAGED_FIELD(percent);
    MANAGED_FIELD(achieved);
}

MANAGED_REGISTER(Game::ServiceBoard, Game::kGameImage, "", "ServiceBoard")
{
    builder.Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(name);
}

MANAGED_REGISTER(Game::ServiceScore, Game::kGameImage, "", "ServiceScore")
{
    builder.Sealed();
    MANAGED_FIELD(playerName);
    MANAGED_FIELD(scoreText);
}

MANAGED_REGISTER(Game::ServiceNotice, Game::kGameImage, "", "ServiceNotice")
{
    builder.Sealed();
    MANAGED_FIELD(messageId);
    MANAGED_FIELD(status);
}

MANAGED_REGISTER(Game::ServiceResult, Game::kGameImage, "", "ServiceResult")
{
    builder.Sealed();
    MANAGED_FIELD(success);
    MANAGED_FIELD(notice);
    MANAGED_FIELD(list);
}

MANAGED_REGISTER(Game::PlaceholderServiceClient, Game::kGameImage, "", "PlaceholderServiceClient")
{
    builder.Sealed();
    MANAGED_FIELD(signInAvailable);
    MANAGED_FIELD(achievements);
    MANAGED_FIELD(boards);
    MANAGED_FIELD(scores);
    MANAGED_FIELD(signInStatus);
    MANAGED_FIELD(lastStatusCode);
    MANAGED_METHOD(get_SignInStatus);
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(RequestAchievements);
    MANAGED_METHOD(RequestLeaderboards);
    MANAGED_METHOD(RequestScores);
    MANAGED_METHOD(AwardAchievement);
    MANAGED_METHOD(SubmitScore);
    MANAGED_METHOD(SendStatus);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ResultList = managed::List<Ref<managed::Object>>;

namespace
{
// The local player's name on the boards.
const char* const kLocalPlayerName = "You";

Ref<ServiceResult> SuccessWith(Ref<ResultList> list)
{
    Ref<ServiceResult> result = managed::New<ServiceResult>();
    result->success = true;
    result->list = std::move(list);
    return result;
}

// Entries from..from+count-1 of the list, within its bounds.
template <class Item>
Ref<ResultList> RangeOf(const Ref<managed::List<Ref<Item>>>& items, int32_t from, int32_t count)
{
    Ref<ResultList> range = managed::New<ResultList>();
    if (!items)
        return range;
    const int32_t first = std::max(0, from);
    const int32_t last = count <= 0 ? first : std::min(items->get_Count(), first + count);
    for (int32_t i = first; i < last; ++i)
        range->Add(items->get_Item(i));
    return range;
}
}  // namespace

void PlaceholderServiceClient::Construct()
{
    achievements = managed::New<Achievements>();
    boards = managed::New<Boards>();
    scores = managed::New<managed::List<Ref<Scores>>>();
}

Ref<ServiceResult> PlaceholderServiceClient::SignedOutResult() const
{
    Ref<ServiceResult> result = managed::New<ServiceResult>();
    result->notice = managed::New<ServiceNotice>();
    result->notice->messageId = kSignedOutMessage;
    result->notice->status = -1;
    return result;
}

void PlaceholderServiceClient::Authenticate(Ref<Answer> answer)
{
    signInStatus = signInAvailable ? 1 : 0;
    Ref<ServiceResult> result = signInAvailable ? SuccessWith(nullptr) : SignedOutResult();
    if (answer)
        answer->Invoke(result);
}

void PlaceholderServiceClient::RequestAchievements(int32_t from, int32_t count, Ref<Answer> answer)
{
    if (answer)
        answer->Invoke(signInStatus == 1 ? SuccessWith(RangeOf(achievements, from, count)) : SignedOutResult());
}

void PlaceholderServiceClient::RequestLeaderboards(Ref<Answer> answer)
{
    if (answer)
        answer->Invoke(signInStatus == 1 ? SuccessWith(RangeOf(boards, 0, boards->get_Count())) : SignedOutResult());
}

void PlaceholderServiceClient::RequestScores(Ref<ServiceBoard> board, int32_t from, int32_t count, Ref<Answer> answer)
{
    if (!answer)
        return;
    const int32_t index = board ? boards->IndexOf(board) : -1;
    if (signInStatus != 1 || index < 0)
    {
        answer->Invoke(SignedOutResult());
        return;
    }
    while (scores->get_Count() <= index)
        scores->Add(managed::New<Scores>());
    answer->Invoke(SuccessWith(RangeOf(scores->get_Item(index), from, count)));
}

void PlaceholderServiceClient::AwardAchievement(Ref<ServiceAchievement> achievement, double percent, Ref<Submitted> done)
{
    const bool accepted = signInStatus == 1 && achievement && achievements->IndexOf(achievement) >= 0;
    if (accepted)
    {
        achievement->percent = std::max(achievement->percent, std::clamp(percent, 0.0, 100.0));
        achievement->achieved = achievement->achieved || achievement->percent >= 100.0;
    }
    if (done)
        done->Invoke(accepted);
}

void PlaceholderServiceClient::SubmitScore(Ref<ServiceBoard> board, int64_t score, int32_t, Ref<Submitted> done)
{
    const int32_t index = board ? boards->IndexOf(board) : -1;
    const bool accepted = signInStatus == 1 && index >= 0;
    if (accepted)
    {
        while (scores->get_Count() <= index)
            scores->Add(managed::New<Scores>());
        Ref<Scores> list = scores->get_Item(index);
        Ref<ServiceScore> own;
        for (const Ref<ServiceScore>& entry : *list)
            if (entry && entry->playerName && entry->playerName->ToUtf8() == kLocalPlayerName)
                own = entry;
        int64_t kept = 0;
        if (!own)
        {
            own = managed::New<ServiceScore>();
            own->playerName = String::FromUtf8(kLocalPlayerName);
            list->Add(own);
        }
        // Times: the lower score is the better one and is kept.
        if (own->scoreText && managed::Int64::TryParse(own->scoreText, kept) && kept <= score)
            score = kept;
        own->scoreText = managed::Int64::ToString(score);
    }
    if (done)
        done->Invoke(accepted);
}
}  // namespace Game
