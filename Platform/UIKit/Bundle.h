#pragma once
// The application's bundle: the folder the program runs from, which holds its
// data folder "Data", and its information dictionary, read from "Info.json"
// in that folder when there is one (missing keys answer nothing).

#include <optional>
#include <string>

#include "Platform/UIKit/PropertyList.h"

namespace uikit
{
class Bundle
{
public:
    static Bundle& Main();

    // Forgets the information dictionary read from the previous folder.
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_Path; }
    // The reason when "Info.json" exists but cannot be used (empty otherwise).
    const std::string& GetInfoError();

    std::optional<PropertyValue> GetInfoValue(const std::string& key);
    void SetInfoValue(const std::string& key, const PropertyValue& value);

private:
    void LoadInfo();

    std::string m_Path;
    PropertyMap m_Info;
    std::string m_InfoError;
    bool m_InfoLoaded = false;
};
}  // namespace uikit
