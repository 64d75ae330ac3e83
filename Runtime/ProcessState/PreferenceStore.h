#pragma once
// Process-wide string preferences. The application shell installs its
// persistent store at start-up; until then (and in tests) an in-memory store
// serves. Booleans are stored as the words "yes" and "no".

#include <map>
#include <mutex>
#include <string>

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // The stored string for the key, or defaultValue when none is stored.
    virtual std::string ReadPreference(const std::string& key, const std::string& defaultValue) = 0;
    virtual void WritePreference(const std::string& key, const std::string& value) = 0;
};

class InMemoryPreferenceStore : public PreferenceStore
{
public:
    std::string ReadPreference(const std::string& key, const std::string& defaultValue) override;
    void WritePreference(const std::string& key, const std::string& value) override;

private:
    std::mutex m_Mutex;
    std::map<std::string, std::string> m_Values;
};

// Installs the store (not owned); null restores the built-in in-memory store.
void SetPreferenceStore(PreferenceStore* store);
PreferenceStore& GetPreferenceStore();

// Empty when nothing is stored.
std::string GetPreferenceString(const std::string& key);
void SetPreferenceString(const std::string& key, const std::string& value);
// True for exactly "yes", false for exactly "no", else the default.
bool GetPreferenceBool(const std::string& key, bool defaultValue);
void SetPreferenceBool(const std::string& key, bool value);
// The stored whole number (optional sign, decimal digits, within 32 bits), else
// the default: also for text, a fraction or a missing key.
int GetPreferenceInt(const std::string& key, int defaultValue);
void SetPreferenceInt(const std::string& key, int value);
