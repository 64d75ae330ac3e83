#pragma once
// PlaceholderServiceClient: the online game service as the game reaches it. Its content
// (achievements, boards, scores, whether sign-in works) is held here and set by its owner; every
// request completes at once through its callback with a result: a success flag, the notice of a
// failure and the requested list. Linked to the cloud client (LinkCloud), sign-in is the cloud
// identity's login and the boards' scores are the cloud leaderboard's, kept under the board's name
// (a time slower than the player's own there is not sent): those answers come later, on the main
// thread, and a failed one carries a notice.
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/ServiceProbe.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class ServiceAchievement final : public managed::Object
{
    MANAGED_CLASS(ServiceAchievement, managed::Object)
public:
    int32_t id = 0;
    managed::Ref<managed::String> title;
    managed::Ref<managed::String> description;
    managed::Ref<managed::String> lockedDescription;
    int32_t percentStep = 0;
    // Percent reached on the service; achieved at 100.
    double percent = 0;
    bool achieved = false;
};

class ServiceBoard final : public managed::Object
{
    MANAGED_CLASS(ServiceBoard, managed::Object)
public:
    int32_t id = 0;
    managed::Ref<managed::String> name;
};

class ServiceScore final : public managed::Object
{
    MANAGED_CLASS(ServiceScore, managed::Object)
public:
    managed::Ref<managed::String> playerName;
    // Hundredths of a second, as decimal text.
    managed::Ref<managed::String> scoreText;
    // The signed-in player's own.
    bool own = false;
};

class ServiceNotice final : public managed::Object
{
    MANAGED_CLASS(ServiceNotice, managed::Object)
public:
    int32_t messageId = 0;
    int32_t status = 0;
};

class ServiceResult final : public managed::Object
{
    MANAGED_CLASS(ServiceResult, managed::Object)
public:
    bool success = false;
    managed::Ref<ServiceNotice> notice;
    managed::Ref<managed::List<managed::Ref<managed::Object>>> list;
};

class PlaceholderServiceClient final : public managed::Object
{
    MANAGED_CLASS(PlaceholderServiceClient, managed::Object)
public:
    using Answer = managed::Delegate<void(managed::Ref<ServiceResult>)>;
    using Submitted = managed::Delegate<void(bool)>;
    using Achievements = managed::List<managed::Ref<ServiceAchievement>>;
    using Boards = managed::List<managed::Ref<ServiceBoard>>;
    using Scores = managed::List<managed::Ref<ServiceScore>>;

    // The notice of a refused sign-in and of requests while signed out.
    static constexpr int32_t kSignedOutMessage = 1;
    // The notice of a cloud request that failed; its status is the cloud's error code.
    static constexpr int32_t kRequestFailedMessage = 2;

    // What the service holds.
    bool signInAvailable = true;
    managed::Ref<Achievements> achievements;
    managed::Ref<Boards> boards;
    // The scores of board i are scores[i].
    managed::Ref<managed::List<managed::Ref<Scores>>> scores;
    int32_t signInStatus = 0;
    int32_t lastStatusCode = 0;
    managed::Ref<CloudIdentity> cloudIdentity;
    managed::Ref<Svc::ServiceLeaderboard> cloudBoards;
    // The signed-in cloud account, which marks its own scores.
    managed::Ref<managed::String> cloudAccountId;
    // The question to the service of a sign-in the player asked for while signed in.
    managed::Ref<ServiceProbe> cloudProbe;
    // A request or a sign-in found the service gone: the next sign-in asks it, also at a scene's start.
    bool cloudSessionLost = false;

    void Construct();
    int32_t get_SignInStatus() const { return signInStatus; }
    void Authenticate(managed::Ref<Answer> answer);
    // As Authenticate, but with the cloud a login with the service even while its session seems
    // alive: a player's tap asks whether the service still answers.
    void SignInAgain(managed::Ref<Answer> answer);
    // Its achievements are its own list, also while signed out of the cloud it is linked to.
    bool KeepsAchievements() const { return static_cast<bool>(cloudIdentity); }
    void RequestAchievements(int32_t from, int32_t count, managed::Ref<Answer> answer);
    void RequestLeaderboards(managed::Ref<Answer> answer);
    void RequestScores(managed::Ref<ServiceBoard> board, int32_t from, int32_t count, managed::Ref<Answer> answer);
    // Raises the achievement's percent (never lowers it); achieved only at 100.
    void AwardAchievement(managed::Ref<ServiceAchievement> achievement, double percent, managed::Ref<Submitted> done);
    void SubmitScore(managed::Ref<ServiceBoard> board, int64_t score, int32_t mode, managed::Ref<Submitted> done);
    void SendStatus(int32_t code) { lastStatusCode = code; }
    void LinkCloud(managed::Ref<CloudIdentity> identity, managed::Ref<Svc::ServiceLeaderboard> leaderboard);

private:
    managed::Ref<ServiceResult> SignedOutResult() const;
    void AuthenticateInCloud(managed::Ref<Answer> answer, bool evenLoggedIn);
    // A cloud request that got no answer: the session is taken as lost, as a failed sign-in.
    void LoseCloudSession(Svc::Leaderboard_ErrorCode code);
    void RequestCloudScores(const managed::Ref<ServiceBoard>& board, int32_t from, int32_t count, managed::Ref<Answer> answer);
    void SubmitCloudScore(const managed::Ref<ServiceBoard>& board, int64_t score, managed::Ref<Submitted> done);
    void SendCloudScore(const managed::Ref<managed::String>& name, int64_t score, const managed::Ref<Submitted>& done);
};
}  // namespace Game
