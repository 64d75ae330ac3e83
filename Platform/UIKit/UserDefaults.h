#pragma once
// The user's defaults: named values kept in one file of the application's
// folders, over a domain of registered defaults that is never written. Writes
// go to a temporary file that is renamed into place, so the file is always
// either the old or the new version (and opening clears the temporary files
// killed writes left); a file that could not be read is set aside before
// anything replaces it. Several processes may share the file: a write takes
// the file's lock ("<path>.lock") and lays only the keys this store changed or
// removed over what the file holds then. Texts are UTF-8: other bytes are
// refused. Any thread.

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/UIKit/PropertyList.h"

namespace uikit
{
class UserDefaults
{
public:
    typedef PropertyValue Value;

    // The application's standard defaults.
    static UserDefaults& Standard();

    // Binds the store to its file and reads it. A missing file gives an empty
    // store. An unreadable, corrupt or too large file gives an empty store too,
    // false and the reason: it is set aside as "<path>.bad." and a unique ending
    // (files::SetAside, never over an older one) and nothing counts as changed,
    // so only a later change is written.
    // When it cannot be set aside, no write replaces it. Entries of a kind the
    // store does not hold are dropped and named in warnings.
    bool Open(const std::string& path, std::string& error, std::vector<std::string>* warnings = nullptr);
    // Forgets the file and every value (the registered defaults too).
    void Close();
    std::string GetPath() const;

    // The stored value, else the registered default, else nothing.
    std::optional<Value> Get(const std::string& key) const;
    // False, with the reason and nothing changed, for a key or text that is not
    // UTF-8: the file form could not give it back as it was.
    bool Set(const std::string& key, const Value& value, std::string* error = nullptr);
    void Remove(const std::string& key);
    // Values answered for keys that hold nothing; never written to the file.
    void RegisterDefaults(const PropertyMap& defaults);

    // Writes the changes since the last write over what the file holds now,
    // waiting for the file's lock at most files::FileLock::StoreWait(); true
    // when the file holds them, and the store then holds what other processes
    // wrote too. A store whose file form would be larger than a readable file
    // (kMaxPropertyFileSize) is not written: false, and the file stays as it
    // was. On any failure the changes stay pending.
    bool Synchronize(std::string* error = nullptr);
    bool HasUnsavedChanges() const;

private:
    mutable std::mutex m_Mutex;
    // One write at a time, so that an older text never lands after a newer one.
    std::mutex m_WriteMutex;
    std::string m_Path;
    PropertyMap m_Values;
    PropertyMap m_Registered;
    // Keys set or removed since the last write: only these are written over the file.
    std::set<std::string> m_Changed;
    // A bad file that could not be set aside: writing would destroy it.
    bool m_KeepFile = false;
};

// The languages the user prefers ("pt-BR", ...), from LC_ALL, LC_MESSAGES or
// LANG (the first one set); empty for the C locale or when none is set.
std::vector<std::string> PreferredLanguagesFromEnvironment();
}  // namespace uikit
