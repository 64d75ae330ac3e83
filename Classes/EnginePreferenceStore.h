#pragma once
// The engine's preferences kept in the user's defaults: texts under the
// engine's keys (every '@' turned into '_'), integers read from whole numbers.
// Installed into the core at start-up; its writes reach the file when the
// preferences are synchronised (engine pause and shut-down).

#include <string>

#include "Runtime/ProcessState/PreferenceStore.h"

namespace uikit
{
class UserDefaults;
}

class EnginePreferenceStore : public PreferenceStore
{
public:
    explicit EnginePreferenceStore(uikit::UserDefaults& defaults) : m_Defaults(defaults) {}

    // The stored text, else the default (also when the key holds a number).
    std::string ReadPreference(const std::string& key, const std::string& defaultValue) override;
    void WritePreference(const std::string& key, const std::string& value) override;
    // A whole number (or boolean) as 32 bits; the default for texts, fractions and missing keys.
    int GetPreferenceInt(const std::string& key, int defaultValue) const;
    // Writes pending changes; a failure is printed on the console.
    void SynchronizePreferences();

    static std::string PreferenceKey(const std::string& key);

private:
    uikit::UserDefaults& m_Defaults;
};
