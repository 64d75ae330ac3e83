#include "Runtime/ProcessState/PreferenceStore.h"

#include <atomic>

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
