#include "Classes/Plugins/CrossAppReward.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Plugins/PluginSupport.h"
#include "Classes/VersionCompare.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileLock.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Core/Log.h"

namespace
{
using nlohmann::json;
constexpr char kDefaultGroup[] = "group.com.tamber.crankle";

// The stored object; an empty one for a missing file, and for a damaged one after reporting it.
json ReadGroupDefaults(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return json::object();
    std::stringstream text;
    text << file.rdbuf();
    json document = json::parse(text.str(), nullptr, false);
    if (!document.is_object())
    {
        ErrorString(("App group defaults could not be read and count as empty: " + path).c_str());
        return json::object();
    }
    return document;
}

bool WriteGroupDefaults(const std::string& path, const json& document)
{
    // Readable by the user alone, as the file has always been written.
    files::AtomicFileOptions options;
    options.mode = 0600;
    files::FileError error;
    return files::ReplaceFile(path, document.dump(2, ' ', false, json::error_handler_t::replace), error, options);
}

// What the value says as text: whole numbers without a fraction, texts as they are.
std::string Description(const json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The reward index, taken out of the file; none when there is no entry. Without the lock the file
// is left alone, the reward in it for the next check: taking it unlocked could report it twice.
std::optional<std::string> TakeRewardIndex(const std::string& path)
{
    files::FileLock lock;
    if (!lock.Acquire(path + ".lock"))
    {
        // No group folder: no companion app has left anything.
        if (lock.Error().step != files::FileStep::Open || lock.Error().error != ENOENT)
            ErrorString(("App group defaults could not be locked: " + lock.Error().Describe(path + ".lock")).c_str());
        return std::nullopt;
    }
    files::RemoveStaleTemporaries(path);
    json document = ReadGroupDefaults(path);
    const auto entry = document.find("rewardDict");
    if (entry == document.end() || !entry->is_object())
        return std::nullopt;
    const auto index = entry->find("rewardIndex");
    if (index == entry->end())
        return std::nullopt;
    const std::string text = Description(*index);
    document.erase("rewardDict");
    if (!WriteGroupDefaults(path, document))
        ErrorString(("App group defaults could not be written: " + path).c_str());
    return text;
}
}  // namespace

std::string GetAppGroupDefaultsPath()
{
    const std::string group = pluginsupport::SettingText("Zelvo_AppGroupIdentifier", kDefaultGroup);
    if (group.empty() || group == "." || group == ".." || group.find('/') != std::string::npos)
        return {};
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string data = dataHome != nullptr && dataHome[0] == '/' ? std::string(dataHome)
                                                                        : std::string(home != nullptr ? home : "") +
                                                                              "/.local/share";
    return data + "/" + group + "/defaults.json";
}

void CheckCrossAppReward(const char* receiverObject, const char* method)
{
    if (!IsVersionAtLeast(uikit::GetDeviceProfile().systemVersion, "7.0"))
    {
        SendMessage(receiverObject, method, "0,0");
        return;
    }
    const std::string path = GetAppGroupDefaultsPath();
    if (path.empty())
    {
        ErrorString("The app group identifier cannot name a folder");
        return;
    }
    if (const std::optional<std::string> index = TakeRewardIndex(path))
        SendMessage(receiverObject, method, (*index + ",1").c_str());
}
