#pragma once
// The file that keeps what players reported: per player, the progress of each achievement and the
// best score of each board, as JSON. Every change is a read-modify-write under a file lock (two
// processes may share the file) through a unique temporary file renamed into place; a change that
// cannot take the lock within the store wait (files::FileLock) is not kept, with one log line, and
// the temporary files killed writes left are cleared under the lock. A file that cannot be read
// (damaged, truncated, of wrong types, larger than kMaxStoreFileSize) is set aside as "<file>.bad."
// and a unique ending (files::SetAside), with one log line, and reads as empty; while it cannot be
// set aside nothing replaces it. Any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace playerservices
{
inline constexpr size_t kMaxStoreFileSize = 4 * 1024 * 1024;

struct StoredAchievement
{
    double percentComplete = 0.0;
    double lastReportedDate = 0.0;

    bool operator==(const StoredAchievement&) const = default;
};

struct StoredScore
{
    int64_t value = 0;
    double date = 0.0;

    bool operator==(const StoredScore&) const = default;
};

struct StoredPlayer
{
    // By achievement identifier.
    std::map<std::string, StoredAchievement> achievements;
    // By board category.
    std::map<std::string, StoredScore> scores;

    bool operator==(const StoredPlayer&) const = default;
};

struct StoreContents
{
    // By player identifier.
    std::map<std::string, StoredPlayer> players;

    bool operator==(const StoreContents&) const = default;
};

// False, with the reason, for a text that is not a store file. Identifiers must be UTF-8 and
// numbers finite.
bool ParseStoreText(const std::string& text, StoreContents& contents, std::string& reason);
std::string FormatStoreText(const StoreContents& contents);

class PlayerStore
{
public:
    explicit PlayerStore(std::string path);

    const std::string& GetPath() const { return m_Path; }
    // What the file holds now (empty when it is missing or was set aside).
    StoreContents Read();
    // Reads, changes and writes the contents under the lock; false when the file was not written.
    bool Modify(const std::function<void(StoreContents&)>& change);

private:
    // False when the file is bad and was not set aside: without the lock it is only read.
    bool Load(StoreContents& contents, bool locked);
    bool Save(const StoreContents& contents);

    std::string m_Path;
};
}  // namespace playerservices
