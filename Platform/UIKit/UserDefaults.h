#pragma once
// The user's defaults: named values kept in one file of the application's
// folders, over a domain of registered defaults that is never written. Writes
// go to a temporary file that is renamed into place, so the file is always
// either the old or the new version. Any thread.

#include <mutex>
#include <optional>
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
    // store. An unreadable or corrupt file gives an empty store too, false and
    // the reason; the next Synchronize replaces it. Entries of a kind the store
    // does not hold are dropped and named in warnings.
    bool Open(const std::string& path, std::string& error, std::vector<std::string>* warnings = nullptr);
    // Forgets the file and every value (the registered defaults too).
    void Close();
    std::string GetPath() const;

    // The stored value, else the registered default, else nothing.
    std::optional<Value> Get(const std::string& key) const;
    void Set(const std::string& key, const Value& value);
    void Remove(const std::string& key);
    // Values answered for keys that hold nothing; never written to the file.
    void RegisterDefaults(const PropertyMap& defaults);

    // Writes the changes since the last write; true when the file holds them.
    bool Synchronize(std::string* error = nullptr);
    bool HasUnsavedChanges() const;

private:
    mutable std::mutex m_Mutex;
    // One write at a time, so that an older text never lands after a newer one.
    std::mutex m_WriteMutex;
    std::string m_Path;
    PropertyMap m_Values;
    PropertyMap m_Registered;
    bool m_Dirty = false;
};

// The languages the user prefers ("pt-BR", ...), from LC_ALL, LC_MESSAGES or
// LANG (the first one set); empty for the C locale or when none is set.
std::vector<std::string> PreferredLanguagesFromEnvironment();
}  // namespace uikit
