/*
 * Answers sign-in, achievement, board and score requests from lists held in memory, or through the
 * cloud identity and leaderboard once LinkCloud has stored them. signInStatus is the gate: a
 * sign-in sets it to 1 or 0 and the later requests read it, so sign-in comes first. A board is
 * known by its place in boards, and that index also picks its score list. In the cloud a network
 * error closes the gate again and marks the session as lost, which makes the next sign-in probe
 * the service instead of relying on the identity's own state.
 */
#include "Game/Services/PlaceholderServiceClient.h"

#include <algorithm>

#include "Bindings/generated/script/LeaderboardResults.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/ServiceProbe.h"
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
    MANAGED_FIELD(own);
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
    MANAGED_FIELD(cloudIdentity);
    MANAGED_FIELD(cloudBoards);
    MANAGED_FIELD(cloudAccountId);
    MANAGED_FIELD(cloudProbe);
    MANAGED_FIELD(cloudSessionLost);
    MANAGED_METHOD(get_SignInStatus);
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(SignInAgain);
    MANAGED_METHOD(RequestAchievements);
    MANAGED_METHOD(RequestLeaderboards);
    MANAGED_METHOD(RequestScores);
    MANAGED_METHOD(AwardAchievement);
    MANAGED_METHOD(SubmitScore);
    MANAGED_METHOD(SendStatus);
    MANAGED_METHOD(LinkCloud);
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

// The list may be null, as for a sign-in, which has nothing to list; the notice stays null on
// success.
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
    // A negative start is moved to 0 without shortening the count: from -2 with count 3 gives
    // entries 0 to 2. A start past the end or a count of 0 or less gives an empty list, not null.
    const int32_t first = std::max(0, from);
    const int32_t last = count <= 0 ? first : std::min(items->get_Count(), first + count);
    for (int32_t i = first; i < last; ++i)
        range->Add(items->get_Item(i));
    return range;
}

// success keeps its default of false, so the caller tells the failure by the flag and the reason
// by the notice.
Ref<ServiceResult> FailedWith(int32_t messageId, int32_t status)
{
    Ref<ServiceResult> result = managed::New<ServiceResult>();
    result->notice = managed::New<ServiceNotice>();
    result->notice->messageId = messageId;
    result->notice->status = status;
    return result;
}

// Keeps the order of the results and gives an empty list for null results. The account id serves
// as the player's name, and the points become decimal text as in the scores held here.
Ref<PlaceholderServiceClient::Scores> ScoresOf(const Ref<Svc::LeaderboardResults>& results, const Ref<String>& ownAccount)
{
    Ref<PlaceholderServiceClient::Scores> scores = managed::New<PlaceholderServiceClient::Scores>();
    const int32_t count = results ? results->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<Svc::Leaderboard_Score> entry = results->get_Item(i)->getScore();
        Ref<ServiceScore> score = managed::New<ServiceScore>();
        score->playerName = entry->getAccountId();
        score->scoreText = managed::Int64::ToString(entry->getPoints());
        // Compares the texts, not the references; while no account id is known, no entry is marked
        // as own.
        score->own = ownAccount && score->playerName && score->playerName->View() == ownAccount->View();
        scores->Add(score);
    }
    return scores;
}

// The account the identity is signed in as; none when it has no profile.
Ref<String> AccountOf(const Ref<CloudIdentity>& identity)
{
    Ref<Svc::UserProfile> profile = identity && identity->service ? identity->service->getUserProfile() : nullptr;
    Ref<String> account = profile ? profile->getAccountId() : nullptr;
    if (profile)
        profile->Dispose();
    // An empty id is turned into null, or ScoresOf would mark entries with an empty account id as
    // the player's own.
    return account && account->get_Length() > 0 ? account : nullptr;
}
}  // namespace

// The lists must exist before any request, since boards and achievements are used without a null
// check. scores starts empty and gets a list for a board when that board is first read or written.
void PlaceholderServiceClient::Construct()
{
    achievements = managed::New<Achievements>();
    boards = managed::New<Boards>();
    scores = managed::New<managed::List<Ref<Scores>>>();
}

// Also the answer for a null or unknown board, so the caller can't tell that case from being
// signed out.
Ref<ServiceResult> PlaceholderServiceClient::SignedOutResult() const
{
    Ref<ServiceResult> result = managed::New<ServiceResult>();
    result->notice = managed::New<ServiceNotice>();
    result->notice->messageId = kSignedOutMessage;
    result->notice->status = -1;
    return result;
}

// The two links are tested separately: the identity decides how sign-in works and whether
// achievements are listed while signed out, the leaderboard decides where scores go. Linking
// leaves signInStatus as it is, so a sign-in has to follow.
void PlaceholderServiceClient::LinkCloud(Ref<CloudIdentity> identity, Ref<Svc::ServiceLeaderboard> leaderboard)
{
    cloudIdentity = std::move(identity);
    cloudBoards = std::move(leaderboard);
}

void PlaceholderServiceClient::Authenticate(Ref<Answer> answer)
{
    if (cloudIdentity)
        return AuthenticateInCloud(std::move(answer), false);
    // Set before the callback runs, so that the callback can already make requests.
    signInStatus = signInAvailable ? 1 : 0;
    Ref<ServiceResult> result = signInAvailable ? SuccessWith(nullptr) : SignedOutResult();
    if (answer)
        answer->Invoke(result);
}

void PlaceholderServiceClient::SignInAgain(Ref<Answer> answer)
{
    if (cloudIdentity)
        return AuthenticateInCloud(std::move(answer), true);
    // Without the cloud there is no session to doubt, so asking again is the plain sign-in.
    Authenticate(std::move(answer));
}

void PlaceholderServiceClient::RequestAchievements(int32_t from, int32_t count, Ref<Answer> answer)
{
    // With a linked identity the list is given even at status 0; without one, status 0 gets the
    // signed-out result.
    if (answer)
        answer->Invoke(signInStatus == 1 || KeepsAchievements() ? SuccessWith(RangeOf(achievements, from, count)) : SignedOutResult());
}

void PlaceholderServiceClient::RequestLeaderboards(Ref<Answer> answer)
{
    // The caller gets a new list, so adding or removing there leaves boards alone, but the board
    // objects in it are shared.
    if (answer)
        answer->Invoke(signInStatus == 1 ? SuccessWith(RangeOf(boards, 0, boards->get_Count())) : SignedOutResult());
}

void PlaceholderServiceClient::RequestScores(Ref<ServiceBoard> board, int32_t from, int32_t count, Ref<Answer> answer)
{
    if (!answer)
        return;
    // The board must be found in boards even when the scores come from the cloud, where just its
    // name is sent.
    const int32_t index = board ? boards->IndexOf(board) : -1;
    if (signInStatus != 1 || index < 0)
    {
        answer->Invoke(SignedOutResult());
        return;
    }
    if (cloudBoards)
        return RequestCloudScores(board, from, count, std::move(answer));
    // Fills up to the index, so that scores[i] keeps belonging to board i: index 2 with no lists
    // yet adds three.
    while (scores->get_Count() <= index)
        scores->Add(managed::New<Scores>());
    answer->Invoke(SuccessWith(RangeOf(scores->get_Item(index), from, count)));
}

void PlaceholderServiceClient::AwardAchievement(Ref<ServiceAchievement> achievement, double percent, Ref<Submitted> done)
{
    // Unlike listing, an award needs status 1 even with a linked identity, and the achievement has
    // to be in the list held here.
    const bool accepted = signInStatus == 1 && achievement && achievements->IndexOf(achievement) >= 0;
    if (accepted)
    {
        // With 40 held, an award of 25 leaves 40, and one of 130 is clamped to 100 and marks it
        // achieved. Once set, achieved is not taken back.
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
    // done goes along and is called by the cloud's handlers later, not at the end of this method.
    if (accepted && cloudBoards)
        return SubmitCloudScore(board, score, std::move(done));
    if (accepted)
    {
        while (scores->get_Count() <= index)
            scores->Add(managed::New<Scores>());
        Ref<Scores> list = scores->get_Item(index);
        Ref<ServiceScore> own;
        // The player's entry is found by its name, so a board keeps one entry for the player
        // however often a score is submitted.
        for (const Ref<ServiceScore>& entry : *list)
            if (entry && entry->playerName && entry->playerName->ToUtf8() == kLocalPlayerName)
                own = entry;
        int64_t kept = 0;
        if (!own)
        {
            own = managed::New<ServiceScore>();
            own->playerName = String::FromUtf8(kLocalPlayerName);
            own->own = true;
            list->Add(own);
        }
        // Times: the lower score is the better one and is kept.
        if (own->scoreText && managed::Int64::TryParse(own->scoreText, kept) && kept <= score)
            score = kept;
        // With 5230 held, 6000 writes 5230 back and 4990 replaces it. A new entry has no text yet,
        // so its first score is written as given. done gets true in each of these cases, also when
        // the score was no better.
        own->scoreText = managed::Int64::ToString(score);
    }
    if (done)
        done->Invoke(accepted);
}

void PlaceholderServiceClient::AuthenticateInCloud(Ref<Answer> answer, bool evenLoggedIn)
{
    // The handlers can run after this method has returned, so they capture the client itself along
    // with the caller's answer.
    Ref<PlaceholderServiceClient> self(this);
    const auto answerWith = [self, answer](bool signedIn) {
        // All three fields are set before the answer is invoked, so a callback that asks for
        // scores at once finds the new status and account.
        self->signInStatus = signedIn ? 1 : 0;
        self->cloudAccountId = signedIn ? AccountOf(self->cloudIdentity) : nullptr;
        self->cloudSessionLost = !signedIn;
        if (answer)
            answer->Invoke(signedIn ? SuccessWith(nullptr) : self->SignedOutResult());
    };
    if (cloudIdentity->IsLoggedIn())
    {
        // A session that seems alive is kept without a word with the service, unless the player
        // asks or a request found the service gone: then the service is asked whether it answers.
        if (evenLoggedIn || cloudSessionLost)
            cloudProbe = ServiceProbe::Start(cloudIdentity->service, ServiceProbe::AnswerHandler::FromCallable(this, [self, answerWith](bool answered) {
                // Cleared before answering, because the check below reads it: a finished probe
                // left here would keep a later quiet sign-in from being answered.
                self->cloudProbe = nullptr;
                answerWith(answered);
            }));
        // Without a probe the live session is accepted at once, and the answer comes before this
        // method returns.
        if (!cloudProbe)
            answerWith(true);
        return;
    }
    // The code and text of a failed login are dropped; the caller gets the signed-out result
    // whatever the cause.
    cloudIdentity->Login(0, CloudIdentity::Success::FromCallable(this, [answerWith] { answerWith(true); }),
                         CloudIdentity::Failure::FromCallable(this, [answerWith](int32_t, Ref<String>) { answerWith(false); }));
}

void PlaceholderServiceClient::RequestCloudScores(const Ref<ServiceBoard>& board, int32_t from, int32_t count, Ref<Answer> answer)
{
    // The fetch takes an amount but no start, so everything up to the end of the range is asked
    // for and RangeOf cuts off the front: from 20 with count 10 fetches 30 and returns the last
    // ten.
    const int32_t first = std::max(0, from);
    const uint32_t amount = count <= 0 ? 0u : static_cast<uint32_t>(first) + static_cast<uint32_t>(count);
    Ref<PlaceholderServiceClient> self(this);
    // The handlers invoke answer unchecked, since RequestScores has already returned for a null
    // one.
    cloudBoards->fetchTopScores(
        board->name ? board->name : String::Empty(), amount,
        Svc::ServiceLeaderboard::ResultsReceivedHandler::FromCallable(this, [self, answer, first, count](Ref<Svc::LeaderboardResults> results) {
            // Own scores are marked by the account known when the results arrive, not when they
            // were asked for.
            answer->Invoke(SuccessWith(RangeOf(ScoresOf(results, self->cloudAccountId), first, count)));
        }),
        Svc::ServiceLeaderboard::FailedHandler::FromCallable(this, [self, answer](Svc::Leaderboard_ErrorCode code) {
            // A board the service does not know has no times yet: the service did answer.
            if (code == Svc::Leaderboard_ErrorCode::ERROR_NOT_FOUND)
                return answer->Invoke(SuccessWith(managed::New<ResultList>()));
            // Comes before the answer, so that a callback which reads the sign-in status already
            // sees the loss.
            self->LoseCloudSession(code);
            answer->Invoke(FailedWith(kRequestFailedMessage, static_cast<int32_t>(code)));
        }));
}

// Other error codes leave the player signed in, as they don't show that the service is out of
// reach.
void PlaceholderServiceClient::LoseCloudSession(Svc::Leaderboard_ErrorCode code)
{
    if (code == Svc::Leaderboard_ErrorCode::ERROR_NETWORK)
    {
        signInStatus = 0;
        cloudAccountId = nullptr;
        cloudSessionLost = true;
    }
}

// Times: the board keeps the player's best, as the boards held here do; a slower time is not sent.
void PlaceholderServiceClient::SubmitCloudScore(const Ref<ServiceBoard>& board, int64_t score, Ref<Submitted> done)
{
    Ref<PlaceholderServiceClient> self(this);
    Ref<String> name = board->name ? board->name : String::Empty();
    cloudBoards->fetchScore(name, Svc::ServiceLeaderboard::ResultReceivedHandler::FromCallable(this, [self, name, score, done](Ref<Svc::Leaderboard_Result> own) {
                                // -1 stands for no score held, which the test below takes as a
                                // reason to send.
                                const int64_t kept = own ? own->getScore()->getPoints() : -1;
                                // With 5230 held, 4990 is sent, while 5230 or 6000 is not and
                                // still reports true, as SubmitScore does for the lists held here.
                                if (kept < 0 || score < kept)
                                    return self->SendCloudScore(name, score, done);
                                if (done)
                                    done->Invoke(true);
                            }),
                            Svc::ServiceLeaderboard::FailedHandler::FromCallable(this, [self, name, score, done](Svc::Leaderboard_ErrorCode) {
                                // When the held score can't be read, for whatever reason, the new
                                // one is sent unchecked and the outcome of that submission is what
                                // done receives.
                                self->SendCloudScore(name, score, done);
                            }));
}

void PlaceholderServiceClient::SendCloudScore(const Ref<String>& name, int64_t score, const Ref<Submitted>& done)
{
    Ref<Svc::Leaderboard_Score> entry = managed::New<Svc::Leaderboard_Score>(name);
    entry->setPoints(score);
    cloudBoards->submitScore(entry, Svc::ServiceLeaderboard::SubmittedHandler::FromCallable(this, [done] {
                                 if (done)
                                     done->Invoke(true);
                             }),
                             Svc::ServiceLeaderboard::FailedHandler::FromCallable(this, [self = Ref<PlaceholderServiceClient>(this), done](Svc::Leaderboard_ErrorCode code) {
                                 self->LoseCloudSession(code);
                                 if (done)
                                     done->Invoke(false);
                             }));
    // The answer may still be pending here; the handlers don't capture the entry, so it can be
    // released now.
    entry->Dispose();
}
}  // namespace Game
