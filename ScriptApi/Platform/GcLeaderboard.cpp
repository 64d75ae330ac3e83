/*
 * Ties one script-side leaderboard query to the engine's Game Center code. Calls go out through
 * internal calls bound by their script signatures, and answers come back through the setters,
 * which copy what the engine delivers into the ScoreBoard given to New. Starting a load therefore
 * returns no scores: they appear on the board once a setter has run, and Loading asks the engine
 * for the state. The object's life ends in Dispose, called by script or by the finalizer, which
 * releases the engine side and then drops the query from the platform.
 */
#include "ScriptApi/Platform/GcLeaderboard.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"

namespace gcleaderboard_detail
{
// The first argument is the script object itself, then the parameters of the signature in order.
// The four integers share one type, so swapping two of them still compiles; the order is from,
// count, player scope, time scope.
const InternalCall<void(managed::Object*, managed::String*, int32_t, int32_t, int32_t, int32_t)> s_BoardLoadScores(
    "ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,"
    "System.Int32,System.Int32)");
const InternalCall<void(managed::Object*, managed::String*, int32_t, managed::ArrayBase*)> s_BoardLoadScoresWithUsers(
    "ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,System.Int32,"
    "System.String[])");
const InternalCall<bool(managed::Object*)> s_BoardLoading("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()");
const InternalCall<void(managed::Object*)> s_BoardDispose("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()");
}  // namespace gcleaderboard_detail

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GcLeaderboard, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GcLeaderboard")
{
    builder.Sealed();
    MANAGED_FIELD(m_InternalLeaderboard).Private();
    MANAGED_FIELD(m_GenericLeaderboard).Private();
    MANAGED_METHOD(New);
    MANAGED_METHOD(Serves);
    MANAGED_METHOD(SetScores);
    MANAGED_METHOD(SetLocalScore);
    MANAGED_METHOD(SetMaxRange);
    MANAGED_METHOD(SetTitle);
    MANAGED_METHOD(Internal_LoadScores);
    MANAGED_METHOD(Internal_LoadScoresWithUsers);
    MANAGED_METHOD(Loading);
    MANAGED_METHOD(Dispose);
}

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
using namespace gcleaderboard_detail;

// Only the board is stored here; m_InternalLeaderboard stays null, so a query dropped at this
// point has nothing to release in Finalize.
managed::Ref<GcLeaderboard> GcLeaderboard::New(managed::Ref<ScoreBoard> board)
{
    managed::Ref<GcLeaderboard> leaderboard = managed::New<GcLeaderboard>();
    leaderboard->m_GenericLeaderboard = std::move(board);
    return leaderboard;
}

// Compares identity, not content: two boards with the same category and range do not match. A null
// argument matches only a query that has no board.
bool GcLeaderboard::Serves(managed::Ref<ScoreBoard> board) { return m_GenericLeaderboard.Get() == board.Get(); }

void GcLeaderboard::SetScores(managed::Ref<managed::Array<GcScoreData>> scoreDatas)
{
    if (m_GenericLeaderboard.IsNull())
        return;
    // A null array counts as no scores, so the board gets an empty array and keeps its rule that
    // scores is not null.
    const int32_t count = scoreDatas.IsNull() ? 0 : scoreDatas->GetLength();
    managed::Ref<RecordArray<IScoreEntry>> scores = RecordArray<IScoreEntry>::New(count);
    // Each record becomes its own entry object, held as IScoreEntry because that is the element
    // type the board stores. Order is kept: three records fill indexes 0 to 2. The board's
    // previous array is replaced, not appended to.
    for (int32_t i = 0; i < count; ++i)
        (*scores)[i] = managed::Ref<IScoreEntry>((*scoreDatas)[i].ToScoreEntry());
    m_GenericLeaderboard->SetScores(scores);
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (!m_GenericLeaderboard.IsNull())
        m_GenericLeaderboard->SetLocalPlayerScore(managed::Ref<IScoreEntry>(scoreData.ToScoreEntry()));
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (!m_GenericLeaderboard.IsNull())
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(managed::Ref<managed::String> title)
{
    if (!m_GenericLeaderboard.IsNull())
        m_GenericLeaderboard->SetTitle(std::move(title));
}

void GcLeaderboard::Internal_LoadScores(managed::Ref<managed::String> category, int32_t from, int32_t count,
                                        int32_t playerScope, int32_t timeScope)
{
    // The scopes travel as plain integers, so FriendsOnly over Week arrives as 1 and 1.
    s_BoardLoadScores(this, category.Get(), from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(managed::Ref<managed::String> category, int32_t timeScope,
                                                 managed::Ref<managed::Array<managed::Ref<managed::String>>> userIds)
{
    s_BoardLoadScoresWithUsers(this, category.Get(), timeScope, userIds.Get());
}

bool GcLeaderboard::Loading() { return s_BoardLoading(this); }

void GcLeaderboard::Dispose()
{
    s_BoardDispose(this);
    // This follows the engine call, so the platform still knows the query while its request is
    // being released.
    GameCenterPlatform::ForgetLeaderboard(this);
}

void GcLeaderboard::Finalize()
{
    // A null handle means no request is held, so both the engine call and the platform's
    // bookkeeping are skipped. The base finalizer runs after the release, while this object's
    // fields are still needed.
    if (m_InternalLeaderboard != nullptr)
        ZelvoEngine::detail::ReleaseInFinalizer([this] { Dispose(); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
