#include "Runtime/ProcessState/PreferenceStore.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace preference_detail
{
InMemoryPreferenceStore& BuiltInStore()
{
    static InMemoryPreferenceStore store;
    return store;
}
std::atomic<PreferenceStore*> g_InstalledStore{nullptr};
}  // namespace preference_detail

using namespace preference_detail;

std::string InMemoryPreferenceStore::ReadPreference(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Values.find(key);
    return found != m_Values.end() ? found->second : defaultValue;
}

void InMemoryPreferenceStore::WritePreference(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = value;
}

void SetPreferenceStore(PreferenceStore* store) { g_InstalledStore.store(store); }

PreferenceStore& GetPreferenceStore()
{
    PreferenceStore* store = g_InstalledStore.load();
    return store != nullptr ? *store : BuiltInStore();
}

std::string GetPreferenceString(const std::string& key) { return GetPreferenceStore().ReadPreference(key, ""); }

void SetPreferenceString(const std::string& key, const std::string& value)
{
    GetPreferenceStore().WritePreference(key, value);
}

bool GetPreferenceBool(const std::string& key, bool defaultValue)
{
    const std::string value = GetPreferenceString(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetPreferenceBool(const std::string& key, bool value) { SetPreferenceString(key, value ? "yes" : "no"); }

int GetPreferenceInt(const std::string& key, int defaultValue)
{
    const std::string value = GetPreferenceString(key);
    size_t position = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
    if (position == value.size())
        return defaultValue;
    for (size_t i = position; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9')
            return defaultValue;
    errno = 0;
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (errno != 0 || number < INT32_MIN || number > INT32_MAX)
        return defaultValue;
    return static_cast<int>(number);
}

void SetPreferenceInt(const std::string& key, int value) { SetPreferenceString(key, std::to_string(value)); }
