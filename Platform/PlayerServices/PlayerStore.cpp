/*
 * Turns the players' kept achievements and scores into JSON text and back, and guards the file
 * that holds them. Reading and changing both take a process-wide mutex, then a lock file, then
 * load the whole store. A change goes on to edit the loaded copy, format it and replace the file.
 * Parsing is strict: one unsound entry refuses the entire text, and loading then moves the file
 * aside, provided the lock is held. Nothing is cached between calls, so each one sees what other
 * processes wrote.
 */
#include "Platform/PlayerServices/PlayerStore.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileLock.h"
#include "Platform/Files/ReadWholeFile.h"
#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/PlayerServices/ServiceLog.h"

namespace playerservices
{
namespace playerstore_detail
{
using nlohmann::json;

// Compared whole when reading, so a new value here makes existing store files count as unreadable
// and be set aside.
constexpr const char* kFormat = "player-services 1";

// Threads of this process take turns; the file lock keeps other processes out.
std::mutex g_Mutex;

bool IsFiniteNumber(const json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// The JSON library parses non-negative integers as unsigned and negative ones as signed, so both
// kinds need a test. -5 passes at the first return; 9223372036854775808, one past the int64
// maximum, is unsigned and fails at the second.
bool IsInt64(const json& value)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return true;
    return value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
}

// The text may already be overwritten when this returns false, so callers use it only on success.
// An empty string is accepted.
bool ReadText(const json& entry, const char* key, std::string& text)
{
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_string())
        return false;
    text = found->get<std::string>();
    return IsUtf8(text);
}

bool ReadNumber(const json& entry, const char* key, double& number)
{
    auto found = entry.find(key);
    if (found == entry.end() || !IsFiniteNumber(*found))
        return false;
    number = found->get<double>();
    return true;
}

// Entries go straight into the player, so a failure midway leaves the earlier ones there;
// ParseStoreText clears them. When an identifier occurs twice, the later entry wins, even with
// lower progress.
bool ReadAchievements(const json& list, StoredPlayer& player, std::string& reason)
{
    if (!list.is_array())
        return reason = "achievements are not a list", false;
    for (const json& entry : list)
    {
        std::string identifier;
        StoredAchievement achievement;
        if (!entry.is_object() || !ReadText(entry, "identifier", identifier) ||
            !ReadNumber(entry, "percentComplete", achievement.percentComplete) ||
            !ReadNumber(entry, "lastReportedDate", achievement.lastReportedDate))
            return reason = "an achievement entry is not sound", false;
        player.achievements[identifier] = achievement;
    }
    return true;
}

bool ReadScores(const json& list, StoredPlayer& player, std::string& reason)
{
    if (!list.is_array())
        return reason = "scores are not a list", false;
    for (const json& entry : list)
    {
        std::string category;
        StoredScore score;
        // The iterator is compared with the end before it is dereferenced, so an entry that is no
        // object or lacks a value is refused.
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (!entry.is_object() || !ReadText(entry, "category", category) || value == entry.end() || !IsInt64(*value) ||
            !ReadNumber(entry, "date", score.date))
            return reason = "a score entry is not sound", false;
        score.value = value->get<int64_t>();
        player.scores[category] = score;
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string& text, std::string& reason)
{
    switch (files::ReadWholeFile(path, kMaxStoreFileSize, text))
    {
    case files::WholeRead::Read: return true;
    case files::WholeRead::CannotOpen: return reason = "it cannot be opened", false;
    case files::WholeRead::TooLarge: return reason = "it is larger than a store file can be", false;
    case files::WholeRead::CannotRead: return reason = "it cannot be read", false;
    }
    return reason = "it cannot be read", false;
}

}  // namespace playerstore_detail

using namespace playerstore_detail;

bool ParseStoreText(const std::string& text, StoreContents& contents, std::string& reason)
{
    contents = StoreContents();
    // With exceptions turned off, malformed text gives a discarded value, tested on the next line,
    // instead of throwing.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return reason = "it is not a JSON object", false;
    auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != kFormat)
        return reason = "it has no known format", false;
    auto players = document.find("players");
    if (players == document.end() || !players->is_array())
        return reason = "it has no list of players", false;
    for (const json& entry : *players)
    {
        std::string playerID;
        if (!entry.is_object() || !ReadText(entry, "player", playerID))
            return reason = "a player entry is not sound", false;
        // Two entries with the same player identifier merge: if one lists achievement A and the
        // other B, the player ends up with both.
        StoredPlayer& player = contents.players[playerID];
        auto achievements = entry.find("achievements");
        auto scores = entry.find("scores");
        // Either list may be missing, which leaves that part of the player empty; a list that is
        // present must be sound.
        if ((achievements != entry.end() && !ReadAchievements(*achievements, player, reason)) ||
            (scores != entry.end() && !ReadScores(*scores, player, reason)))
        {
            contents = StoreContents();
            return false;
        }
    }
    return true;
}

// The maps iterate in key order, so equal contents give the same text.
std::string FormatStoreText(const StoreContents& contents)
{
    json players = json::array();
    for (const auto& [playerID, player] : contents.players)
    {
        json achievements = json::array();
        for (const auto& [identifier, achievement] : player.achievements)
            achievements.push_back({{"identifier", identifier},
                                    {"percentComplete", achievement.percentComplete},
                                    {"lastReportedDate", achievement.lastReportedDate}});
        json scores = json::array();
        for (const auto& [category, score] : player.scores)
            scores.push_back({{"category", category}, {"value", score.value}, {"date", score.date}});
        players.push_back({{"player", playerID}, {"achievements", achievements}, {"scores", scores}});
    }
    const json document = {{"format", kFormat}, {"players", players}};
    // Texts were checked as UTF-8 when they came in; replacing keeps a stray one from throwing.
    return document.dump(1, '\t', false, json::error_handler_t::replace);
}

PlayerStore::PlayerStore(std::string path) : m_Path(std::move(path)) {}

StoreContents PlayerStore::Read()
{
    // The mutex is shared by all stores in the process, whatever their paths, and is taken before
    // the file lock.
    std::lock_guard<std::mutex> guard(g_Mutex);
    files::FileLock lock;
    // Writes are whole, so the file reads without the lock; only setting it aside needs it.
    const bool locked = lock.Acquire(m_Path + ".lock");
    StoreContents contents;
    Load(contents, locked);
    return contents;
}

bool PlayerStore::Modify(const std::function<void(StoreContents&)>& change)
{
    std::lock_guard<std::mutex> guard(g_Mutex);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), ignored);
    // Without the lock nothing is written: another process's change could be lost.
    files::FileLock lock;
    // The lock is a file beside the store because saving renames a new file over the store, and a
    // lock on the replaced file would no longer guard the path.
    if (!lock.Acquire(m_Path + ".lock"))
    {
        Log("Player services: the store " + m_Path + " cannot be locked (" + lock.Error().Describe(m_Path + ".lock") +
            "); the change is not kept");
        return false;
    }
    StoreContents contents;
    // A bad file is still in place here, so stopping keeps it from being overwritten.
    if (!Load(contents, true))
        return false;
    // Runs with the mutex and the file lock held, so the callback must not call Read or Modify on
    // any store: the mutex is not recursive. Its edits may still fail to be saved, which only the
    // return value tells.
    change(contents);
    return Save(contents);
}

bool PlayerStore::Load(StoreContents& contents, bool locked)
{
    contents = StoreContents();
    // Without the lock, a temporary file could belong to a write still under way in another
    // process.
    if (locked)
        files::RemoveStaleTemporaries(m_Path);
    struct stat status;
    // Only a file that does not exist counts as an empty store. Other failures, such as denied
    // access, go on to the read, which supplies a reason.
    if (::stat(m_Path.c_str(), &status) != 0 && errno == ENOENT)
        return true;
    std::string text;
    std::string reason;
    if (ReadWhole(m_Path, text, reason) && ParseStoreText(text, contents, reason))
        return true;
    // A refused text can leave players parsed before the unsound entry.
    contents = StoreContents();
    if (!locked)
        return false;
    std::string keptAs;
    files::FileError error;
    if (!files::SetAside(m_Path, ".bad", keptAs, error))
    {
        Log("Player services: the store " + m_Path + " cannot be read (" + reason +
            ") and cannot be set aside; it is kept as it is");
        return false;
    }
    // The path is free now, so success with empty contents lets Modify start a new store.
    Log("Player services: the store " + m_Path + " cannot be read (" + reason + "); it was set aside as " + keptAs);
    return true;
}

bool PlayerStore::Save(const StoreContents& contents)
{
    const std::string text = FormatStoreText(contents);
    // A file the next read would refuse is never written.
    if (text.size() > kMaxStoreFileSize)
    {
        Log("Player services: the store " + m_Path + " would grow past its limit; the change is not kept");
        return false;
    }
    // Mode 0600 lets only the file's owner read and write it.
    files::AtomicFileOptions ownerOnly;
    ownerOnly.mode = 0600;
    files::FileError error;
    return files::ReplaceFile(m_Path, text, error, ownerOnly);
}
}  // namespace playerservices
