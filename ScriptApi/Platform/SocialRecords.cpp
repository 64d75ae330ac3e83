// The record classes of the social API: achievements, their descriptions, score entries and
// score boards.
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/PlayerProfile.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace socialrecords_detail
{
using namespace ZelvoEngine::SocialPlatforms;
using StringRef = managed::Ref<managed::String>;
using NewProgressFull = managed::Ref<AchievementProgress> (*)(StringRef, double, bool, bool, managed::DateTime);
using NewProgress = managed::Ref<AchievementProgress> (*)(StringRef, double);
using NewEntryFull = managed::Ref<ScoreEntry> (*)(StringRef, int64_t, StringRef, managed::DateTime, StringRef, int32_t);
using NewEntry = managed::Ref<ScoreEntry> (*)(StringRef, int64_t);
}  // namespace socialrecords_detail

// The identifier and percentComplete are registered with a getter and a setter, while isCompleted,
// isHidden and lastReportedDate have a getter alone, so through these accessors the last three
// stay as New or Construct left them.
MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::AchievementProgress, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms", "AchievementProgress")
{
    using namespace socialrecords_detail;
    builder.Sealed();
    builder.template Implements<ZelvoEngine::SocialPlatforms::IAchievementProgress>();
    MANAGED_FIELD(isCompleted).Private();
    MANAGED_FIELD(isHidden).Private();
    MANAGED_FIELD(lastReportedDate).Private();
    MANAGED_FIELD(identifier).Private();
    MANAGED_FIELD(percentComplete).Private();
    MANAGED_METHOD(Construct);
    // New exists in two overloads, so its bare name would be ambiguous here. The function pointer
    // types declared above pick one overload each; a change to a parameter list of New must be
    // made in its pointer type too, or the cast no longer matches.
    MANAGED_METHOD_OVERLOAD(New, NewProgressFull);
    MANAGED_METHOD_OVERLOAD(New, NewProgress);
    MANAGED_METHOD(get_identifier);
    MANAGED_METHOD(set_identifier);
    MANAGED_METHOD(get_percentComplete);
    MANAGED_METHOD(set_percentComplete);
    MANAGED_METHOD(get_isCompleted);
    MANAGED_METHOD(get_isHidden);
    MANAGED_METHOD(get_lastReportedDate);
    MANAGED_METHOD(ToString).Virtual();
}

// With a single New there is nothing to disambiguate, so the plain MANAGED_METHOD form is enough.
// Apart from the identifier, the values are registered with getters and no set_ accessor; the
// image can also be replaced later through SetImage.
MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::AchievementInfo, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "AchievementInfo")
{
    builder.Sealed();
    builder.template Implements<ZelvoEngine::SocialPlatforms::IAchievementInfo>();
    MANAGED_FIELD(title).Private();
    MANAGED_FIELD(image).Private();
    MANAGED_FIELD(achievedDescription).Private();
    MANAGED_FIELD(unachievedDescription).Private();
    MANAGED_FIELD(isHidden).Private();
    MANAGED_FIELD(maximumPoints).Private();
    MANAGED_FIELD(identifier).Private();
    MANAGED_METHOD(New);
    MANAGED_METHOD(get_identifier);
    MANAGED_METHOD(set_identifier);
    MANAGED_METHOD(get_title);
    MANAGED_METHOD(get_achievedDescription);
    MANAGED_METHOD(get_unachievedDescription);
    MANAGED_METHOD(get_isHidden);
    MANAGED_METHOD(get_maximumPoints);
    MANAGED_METHOD(get_image);
    MANAGED_METHOD(SetImage);
    MANAGED_METHOD(ToString).Virtual();
}

// Category and value can be set after creation, whereas rank, playerId, date and formattedValue
// have getters only and come from New.
MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::ScoreEntry, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "ScoreEntry")
{
    using namespace socialrecords_detail;
    builder.Sealed();
    builder.template Implements<ZelvoEngine::SocialPlatforms::IScoreEntry>();
    MANAGED_FIELD(date).Private();
    MANAGED_FIELD(formattedValue).Private();
    MANAGED_FIELD(playerId).Private();
    MANAGED_FIELD(rank).Private();
    MANAGED_FIELD(category).Private();
    MANAGED_FIELD(value).Private();
    MANAGED_METHOD_OVERLOAD(New, NewEntryFull);
    MANAGED_METHOD_OVERLOAD(New, NewEntry);
    MANAGED_METHOD(get_category);
    MANAGED_METHOD(set_category);
    MANAGED_METHOD(get_value);
    MANAGED_METHOD(set_value);
    MANAGED_METHOD(get_formattedValue);
    MANAGED_METHOD(get_rank);
    MANAGED_METHOD(get_playerId);
    MANAGED_METHOD(get_date);
    MANAGED_METHOD(ToString).Virtual();
}

// No New is registered for a board: it starts from the defaults of Construct and is then adjusted.
// Of its query settings, category has a set_ accessor, while range, playerScope and timeScope are
// registered with getters.
MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::ScoreBoard, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "ScoreBoard")
{
    builder.Sealed();
    builder.template Implements<ZelvoEngine::SocialPlatforms::IScoreBoard>();
    MANAGED_FIELD(isLoading).Private();
    MANAGED_FIELD(localPlayerScore).Private();
    MANAGED_FIELD(maxRange).Private();
    MANAGED_FIELD(scores).Private();
    MANAGED_FIELD(title).Private();
    MANAGED_FIELD(playerIds).Private();
    MANAGED_FIELD(category).Private();
    MANAGED_FIELD(playerScope).Private();
    MANAGED_FIELD(range).Private();
    MANAGED_FIELD(timeScope).Private();
    MANAGED_METHOD(Construct);
    MANAGED_METHOD(LoadScores);
    MANAGED_METHOD(get_category);
    MANAGED_METHOD(set_category);
    MANAGED_METHOD(get_playerScope);
    MANAGED_METHOD(get_range);
    MANAGED_METHOD(get_timeScope);
    MANAGED_METHOD(get_isLoading);
    MANAGED_METHOD(get_localPlayerScore);
    MANAGED_METHOD(get_maxRange);
    MANAGED_METHOD(get_scores);
    MANAGED_METHOD(get_title);
    MANAGED_METHOD(get_playerIds);
    // These four replace what a load brings back: the local player's score, the size of the full
    // board, the scores and the title. They are plain methods, so script sees the matching
    // properties as read-only.
    MANAGED_METHOD(SetLocalPlayerScore);
    MANAGED_METHOD(SetMaxRange);
    MANAGED_METHOD(SetScores);
    MANAGED_METHOD(SetTitle);
    MANAGED_METHOD(ToString).Virtual();
}

namespace ZelvoEngine::SocialPlatforms
{
namespace socialrecords_detail
{
// A value-initialised DateTime has zero ticks. Construct and the short AchievementProgress::New
// both take their date from here, so the two agree on what a progress without a reported date
// holds.
managed::DateTime EarliestDate() { return managed::DateTime{}; }
}  // namespace socialrecords_detail

// Gives a progress made without arguments a usable identifier instead of null. The flags
// isCompleted and isHidden are not assigned here and keep the values the object was created with.
void AchievementProgress::Construct()
{
    identifier = managed::String::FromUtf8(kDefaultIdentifier);
    percentComplete = 0.0;
    lastReportedDate = socialrecords_detail::EarliestDate();
}

// Starts from a default record and overwrites its five fields, so no default from Construct
// remains. The percentage is stored as given, without a clamp: 150.0 stays 150.0. Neither is
// isCompleted worked out from it; the caller has to pass a matching flag.
managed::Ref<AchievementProgress> AchievementProgress::New(managed::Ref<managed::String> identifier, double percent,
                                                           bool isCompleted, bool isHidden,
                                                           managed::DateTime lastReportedDate)
{
    managed::Ref<AchievementProgress> progress = managed::New<AchievementProgress>();
    // The bare name is the parameter, which hides the field of the same name; after the move it
    // must not be read again.
    progress->identifier = std::move(identifier);
    progress->percentComplete = percent;
    progress->isCompleted = isCompleted;
    progress->isHidden = isHidden;
    progress->lastReportedDate = lastReportedDate;
    return progress;
}

// Completion is not inferred from the percentage: New(id, 100.0) still yields isCompleted false,
// isHidden false and a date of zero ticks.
managed::Ref<AchievementProgress> AchievementProgress::New(managed::Ref<managed::String> identifier, double percent)
{
    return New(std::move(identifier), percent, false, false, socialrecords_detail::EarliestDate());
}

managed::Ref<managed::String> AchievementProgress::ToString()
{
    return managed::Format("{0} - {1} - {2} - {3} - {4}", identifier, percentComplete, isCompleted, isHidden,
                           lastReportedDate.ToString());
}

// The references arrive by value and are moved into the record, so the caller keeps its own.
// Nothing is checked on the way: a null title or image is stored as null and comes back that way
// from the fields.
managed::Ref<AchievementInfo> AchievementInfo::New(managed::Ref<managed::String> identifier,
                                                   managed::Ref<managed::String> title, managed::Ref<Texture2D> image,
                                                   managed::Ref<managed::String> achievedDescription,
                                                   managed::Ref<managed::String> unachievedDescription, bool isHidden,
                                                   int32_t maximumPoints)
{
    managed::Ref<AchievementInfo> info = managed::New<AchievementInfo>();
    info->identifier = std::move(identifier);
    info->title = std::move(title);
    info->image = std::move(image);
    info->achievedDescription = std::move(achievedDescription);
    info->unachievedDescription = std::move(unachievedDescription);
    info->isHidden = isHidden;
    info->maximumPoints = maximumPoints;
    return info;
}

// The image is left out of the text, and the points come before the hidden flag, the reverse of
// their order in New.
managed::Ref<managed::String> AchievementInfo::ToString()
{
    return managed::Format("{0} - {1} - {2} - {3} - {4} - {5}", identifier, title, achievedDescription,
                           unachievedDescription, maximumPoints, isHidden);
}

// Each of the six fields is set from a parameter. The formatted text is taken as it comes and is
// not compared with value, so the caller must keep the two in step.
managed::Ref<ScoreEntry> ScoreEntry::New(managed::Ref<managed::String> category, int64_t value,
                                         managed::Ref<managed::String> playerId, managed::DateTime date,
                                         managed::Ref<managed::String> formattedValue, int32_t rank)
{
    managed::Ref<ScoreEntry> entry = managed::New<ScoreEntry>();
    entry->category = std::move(category);
    entry->value = value;
    entry->playerId = std::move(playerId);
    entry->date = date;
    entry->formattedValue = std::move(formattedValue);
    entry->rank = rank;
    return entry;
}

// Makes an entry that no board has ranked yet: New(category, 12) holds value 12, rank -1, the
// default player and the time of this call as its date. The formatted value is a string object and
// not null, so readers can use it without a check.
managed::Ref<ScoreEntry> ScoreEntry::New(managed::Ref<managed::String> category, int64_t value)
{
    return New(std::move(category), value, managed::String::FromUtf8(PlayerProfile::kDefaultPlayerId),
               managed::DateTime::get_Now(), managed::String::FromUtf8(""), -1);
}

// Prints the raw value; formattedValue does not appear. A fresh entry therefore shows Rank: '-1'.
managed::Ref<managed::String> ScoreEntry::ToString()
{
    return managed::Format("Rank: '{0}' Value: '{1}' Category: '{2}' PlayerID: '{3}' Date: '{4}'", rank, value, category,
                           playerId, date.ToString());
}

// Puts a board in a state that can be queried and printed before it has loaded anything. The same
// default id serves as category, as title and as the category of the local player's score.
void ScoreBoard::Construct()
{
    category = managed::String::FromUtf8(kDefaultBoardId);
    // The second number is a length and not an end: this asks for ten scores beginning at 1.
    range = ScoreRange{1, 10};
    playerScope = PlayerScope::Global;
    timeScope = BoardTimeScope::AllTime;
    isLoading = false;
    // Built with the two-argument New, so a fresh board already has a local score with value 0 and
    // rank -1 rather than null.
    localPlayerScore = ScoreEntry::New(managed::String::FromUtf8(kDefaultBoardId), 0);
    maxRange = 0;
    // An array of length 0 stands for no scores, as it does for playerIds below, so callers can
    // ask a fresh board for the length without testing for null.
    scores = RecordArray<IScoreEntry>::New(0);
    title = managed::String::FromUtf8(kDefaultBoardId);
    playerIds = managed::Array<managed::Ref<managed::String>>::New(0);
}

// The board does no loading itself: it hands itself to the current service as the object to fill,
// along with the callback. Its isLoading field is not touched here.
void ScoreBoard::LoadScores(managed::Ref<CompletionCallback> callback)
{
    SocialFacade::get_service()->LoadScores(managed::Ref<IScoreBoard>(this), std::move(callback));
}

// Range prints start and length, so [3,5] means five scores from 3 on and not 3 to 5. Both scopes
// are cast and appear as numbers.
managed::Ref<managed::String> ScoreBoard::ToString()
{
    // Null arrays are counted as 0, since scores and playerIds can be replaced after Construct and
    // a dereference of null must not break the printout.
    return managed::Format(
        "ID: '{0}' Title: '{1}' Loading: '{2}' Range: [{3},{4}] MaxRange: '{5}' Scores: '{6}' PlayerScope: '{7}' "
        "TimeScope: '{8}' Players: '{9}'",
        category, title, isLoading, range.start, range.length, maxRange, scores.IsNull() ? 0 : scores->GetLength(),
        static_cast<int32_t>(playerScope), static_cast<int32_t>(timeScope),
        playerIds.IsNull() ? 0 : playerIds->GetLength());
}
}  // namespace ZelvoEngine::SocialPlatforms
