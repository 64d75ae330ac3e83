/*
 * Every access goes through PreferenceKey, so a value written under a key with '@' is found again
 * by the same key. Since "a@b" and "a_b" become one stored key, they share one value. Set changes
 * the defaults, and SynchronizePreferences saves them.
 */
#include "Classes/EnginePreferenceStore.h"

#include <optional>

#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Core/Log.h"

std::string EnginePreferenceStore::PreferenceKey(const std::string& key)
{
    std::string stored = key;
    for (char& c : stored)
        if (c == '@')
            c = '_';
    return stored;
}

std::string EnginePreferenceStore::ReadPreference(const std::string& key, const std::string& defaultValue)
{
    const std::optional<uikit::PropertyValue> value = m_Defaults.Get(PreferenceKey(key));
    if (value && std::holds_alternative<std::string>(*value))
        return std::get<std::string>(*value);
    return defaultValue;
}

void EnginePreferenceStore::WritePreference(const std::string& key, const std::string& value)
{
    m_Defaults.Set(PreferenceKey(key), value);
}

int EnginePreferenceStore::GetPreferenceInt(const std::string& key, int defaultValue) const
{
    const std::optional<uikit::PropertyValue> value = m_Defaults.Get(PreferenceKey(key));
    if (!value)
        return defaultValue;
    // Only the low 32 bits are kept: 4294967295 gives -1 and 4294967296 gives 0.
    if (std::holds_alternative<int64_t>(*value))
        return static_cast<int>(static_cast<uint32_t>(std::get<int64_t>(*value)));
    if (std::holds_alternative<bool>(*value))
        return std::get<bool>(*value) ? 1 : 0;
    return defaultValue;
}

void EnginePreferenceStore::SynchronizePreferences()
{
    std::string error;
    if (!m_Defaults.Synchronize(&error))
        ConsolePrintf("Preferences were not saved: %s\n", error.c_str());
}
