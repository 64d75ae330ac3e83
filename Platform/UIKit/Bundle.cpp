/*
 * Holds the bundle's folder and reads its information dictionary on first use. The accessors of
 * the values and of the error call LoadInfo first, which tries the file once per SetPath. SetPath
 * clears the flag with the rest, so values given through SetInfoValue are dropped too.
 */
#include "Platform/UIKit/Bundle.h"

#include <filesystem>

namespace uikit
{
Bundle& Bundle::Main()
{
    static Bundle bundle;
    return bundle;
}

void Bundle::SetPath(const std::string& path)
{
    m_Path = path;
    m_Info.clear();
    m_InfoError.clear();
    m_InfoLoaded = false;
}

void Bundle::LoadInfo()
{
    if (m_InfoLoaded)
        return;
    // Set before reading, so a missing or unreadable file is not tried again on each lookup.
    m_InfoLoaded = true;
    const std::string path = (std::filesystem::path(m_Path) / "Info.json").string();
    std::error_code missing;
    if (m_Path.empty() || !std::filesystem::exists(path, missing))
        return;
    std::string text;
    std::string reason;
    PropertyMap values;
    if (!ReadPropertyFile(path, text, reason) || !ParsePropertyText(text, values, reason, nullptr))
    {
        m_InfoError = path + " " + reason;
        return;
    }
    for (const auto& entry : values)
        m_Info.emplace(entry.first, entry.second);
}

const std::string& Bundle::GetInfoError()
{
    LoadInfo();
    return m_InfoError;
}

std::optional<PropertyValue> Bundle::GetInfoValue(const std::string& key)
{
    LoadInfo();
    auto found = m_Info.find(key);
    if (found == m_Info.end())
        return std::nullopt;
    return found->second;
}

void Bundle::SetInfoValue(const std::string& key, const PropertyValue& value)
{
    LoadInfo();
    m_Info[key] = value;
}
}  // namespace uikit
