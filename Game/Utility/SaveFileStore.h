#pragma once
// SaveFileStore: named values (int32, float, bool and string) kept in memory and written whole to one
// XML file, optionally enciphered behind a digest (SaveFileCipher). A save replaces the file whole
// and keeps the old one as the backup ("<path>.bak", files::ReplaceFileKeepingBackup); loading
// tries the file, then the backup, then the copy MakeBackupCopy made, and takes the first that
// reads whole, after clearing what killed saves left beside the file. Save files are outside data:
// anything that does not read whole falls through to the next candidate and is set aside under its
// own name with ".unreadable" and a unique ending added (files::SetAside), so a later save never
// rotates it over a good backup. Two instances of the game may share the file: a load, and a save's
// read-merge-write, run under a lock file beside it ("<path>.lock"; a save that cannot take it in
// the store wait fails, keeping its changes), and a save writes what is on disk with this store's changes
// since its last load or save laid over it, key by key (the last saver's value wins for a key both
// changed, and nothing the other wrote is lost). A counter (a number last written through
// SetIntCounter, SetFloatCounter or AddInt) is merged as a change instead: the file's value plus
// what this store added to it or took from it since then, so both instances' additions and
// spendings count; a counter last changed by AddInt keeps that call's bounds on the merged value.
// Main thread only.
#include <map>
#include <string>

#include "Game/Utility/SaveFailureNotice.h"
#include "Game/Utility/SaveFileCipher.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace Game
{
class SaveFileStore final : public managed::Object
{
    MANAGED_CLASS(SaveFileStore, managed::Object)
public:
    using Entries = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::Object>>;

    // Files longer than this are not read.
    static constexpr int64_t kMaxFileSize = 32 * 1024 * 1024;

    SaveFileStore() = default;
    SaveFileStore(managed::Ref<managed::String> path, bool encrypted, const managed::Ref<managed::String>& password);

    void SetInt(managed::Ref<managed::String> key, int32_t value);
    void SetFloat(managed::Ref<managed::String> key, float value);
    void SetBool(managed::Ref<managed::String> key, bool value);
    void SetString(managed::Ref<managed::String> key, managed::Ref<managed::String> value);
    // Replaces any earlier value of the key, whatever its type.
    void SetValue(managed::Ref<managed::String> key, managed::Ref<managed::Object> value);

    // The value under the key; the fallback when the key is absent. InvalidCastException, naming both
    // types, for a value of another type (an int is not read as a float or a bool); a stored null
    // gives the fallback for a value type and null for a string.
    template <class T>
    T Get(const managed::Ref<managed::String>& key, T fallback);
    int32_t GetInt(managed::Ref<managed::String> key, int32_t fallback);
    float GetFloat(managed::Ref<managed::String> key, float fallback);
    bool GetBool(managed::Ref<managed::String> key, bool fallback);
    managed::Ref<managed::String> GetString(managed::Ref<managed::String> key, managed::Ref<managed::String> fallback);

    // old + delta (wrapping), or delta for an absent key, clamped to [min, max] with the lower bound
    // tested first; stored as a counter and returned. InvalidCastException, changing nothing, for a
    // non-integer.
    int32_t AddInt(managed::Ref<managed::String> key, int32_t delta, int32_t min, int32_t max);
    // SetInt and SetFloat for a counter: a save merges the change since the last load or save with
    // the file's value (a missing key counts as 0; a value of another type is replaced whole).
    void SetIntCounter(managed::Ref<managed::String> key, int32_t value);
    void SetFloatCounter(managed::Ref<managed::String> key, float value);
    bool HasKey(managed::Ref<managed::String> key);
    void DeleteKey(managed::Ref<managed::String> key);
    void DeleteAll();

    // True when the file was written; errors building the document reach the caller. A save that
    // cannot take the lock or write the file is told once with its reason (SaveFailureNotice),
    // its changes kept for the next save.
    bool Save();
    // Never reports an error; see the class comment.
    void Load();
    // Copies the file, when it holds something, to the copy fallback.
    void MakeBackupCopy();

    bool IsDirty() const { return dirty; }
    managed::Ref<managed::String> get_Path() { return path; }
    void set_Path(managed::Ref<managed::String> value) { path = std::move(value); }

    managed::Ref<managed::String> path;
    bool encrypted = false;
    managed::Ref<Entries> entries;
    bool dirty = false;
    managed::Ref<SaveFileCipher> cipher;

    // The document of the entries as it is written (before enciphering).
    managed::Ref<managed::ByteArray> WriteDocument() { return WriteDocument(entries); }
    // The entries of a file's bytes; null when they do not read whole.
    managed::Ref<Entries> ReadFileBytes(const managed::Ref<managed::ByteArray>& bytes);

private:
    managed::Ref<managed::ByteArray> WriteDocument(const managed::Ref<Entries>& written);
    managed::Ref<Entries> ReadCandidate(const managed::Ref<managed::String>& candidate);
    // The file on disk with this store's changes laid over it.
    managed::Ref<Entries> MergedWithFile();
    bool WriteFileSafely(const managed::Ref<managed::ByteArray>& bytes);
    // Under the lock: what killed saves left beside the file.
    void RemoveStaleTemporaries();
    void ForgetChanges();
    // Called before the key's change: keeps what it held when it is its first change since then.
    void NoteChange(const managed::Ref<managed::String>& key);
    void MarkCounter(const managed::Ref<managed::String>& key);

public:
    // A key set or deleted since the last load or save: what it held then, whether its last
    // write was a counter's, and the bounds of that write when it was an AddInt.
    struct Change
    {
        bool hadValue = false;
        managed::Ref<managed::Object> before;
        bool counter = false;
        bool bounded = false;
        int32_t min = 0;
        int32_t max = 0;
    };
    // The changed keys, and whether DeleteAll came first (C++ state that script code does not see).
    std::map<std::u16string, Change> changes;
    bool cleared = false;
    // Tells a failed save once, until one goes through.
    SaveFailureNotice saveNotice{"a save file"};
};

template <class T>
T SaveFileStore::Get(const managed::Ref<managed::String>& key, T fallback)
{
    managed::Ref<managed::Object> value;
    if (!entries->TryGetValue(key, value))
        return fallback;
    if constexpr (std::is_same_v<T, managed::Ref<managed::String>>)
    {
        if (value.IsNull())
            return nullptr;
        managed::Ref<managed::String> text = managed::As<managed::String>(value);
        if (text.IsNull())
            managed::ThrowInvalidCast(value.Get(), managed::String::StaticClass());
        return text;
    }
    else
    {
        if (value.IsNull())
            return fallback;
        return managed::Unbox<T>(value.Get());
    }
}
}  // namespace Game
