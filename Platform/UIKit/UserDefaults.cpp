#include "Platform/UIKit/UserDefaults.h"

#include <cstdlib>
#include <filesystem>

namespace uikit
{
namespace
{
// "pt_BR.UTF-8@euro" -> "pt-BR".
std::string LanguageTagFromLocale(const std::string& locale)
{
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : tag)
        if (c == '_')
            c = '-';
    return tag;
}
}  // namespace

UserDefaults& UserDefaults::Standard()
{
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::Open(const std::string& path, std::string& error, std::vector<std::string>* warnings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Path = path;
    m_Values.clear();
    m_Dirty = false;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return true;

    std::string text;
    std::string reason;
    std::vector<std::string> dropped;
    if (!ReadPropertyFile(path, text, reason) || !ParsePropertyText(text, m_Values, reason, &dropped))
    {
        m_Values.clear();
        // Rewritten at the next synchronize, even when nothing else changes.
        m_Dirty = true;
        error = path + " is corrupt (" + reason + "); starting from the defaults";
        return false;
    }
    if (warnings != nullptr)
        for (const std::string& entry : dropped)
            warnings->push_back(path + ": " + entry);
    return true;
}

void UserDefaults::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Path.clear();
    m_Values.clear();
    m_Registered.clear();
    m_Dirty = false;
}

std::string UserDefaults::GetPath() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Path;
}

std::optional<UserDefaults::Value> UserDefaults::Get(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Values.find(key);
    if (found != m_Values.end())
        return found->second;
    found = m_Registered.find(key);
    if (found != m_Registered.end())
        return found->second;
    return std::nullopt;
}

void UserDefaults::Set(const std::string& key, const Value& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = value;
    m_Dirty = true;
}

void UserDefaults::Remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Values.erase(key) > 0)
        m_Dirty = true;
}

void UserDefaults::RegisterDefaults(const PropertyMap& defaults)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& entry : defaults)
        m_Registered[entry.first] = entry.second;
}

bool UserDefaults::HasUnsavedChanges() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Dirty;
}

bool UserDefaults::Synchronize(std::string* error)
{
    std::lock_guard<std::mutex> writing(m_WriteMutex);
    std::string text;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Dirty)
            return true;
        if (m_Path.empty())
        {
            if (error != nullptr)
                *error = "the user defaults have no file";
            return false;
        }
        text = FormatPropertyText(m_Values);
        path = m_Path;
        m_Dirty = false;
    }
    std::string reason;
    if (WriteFileAtomically(path, text, reason))
        return true;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Dirty = true;
    if (error != nullptr)
        *error = path + " " + reason;
    return false;
}

std::vector<std::string> PreferredLanguagesFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string tag = LanguageTagFromLocale(value);
        if (tag.empty() || tag == "C" || tag == "POSIX")
            return {};
        return {tag};
    }
    return {};
}
}  // namespace uikit
