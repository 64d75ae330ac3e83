/*
 * Chooses and makes the snapshot folder, finds a free file name in it and asks the engine for a
 * screenshot under that name. The path is answered at once, before the frame has been captured, so
 * a caller cannot count on the file being there yet.
 */
#include "Classes/Plugins/Snapshot.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Classes/Plugins/PluginSupport.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Screenshot/Screenshot.h"

namespace
{
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_PICTURES_DIR of the user-dirs file, with "$HOME" put in; empty when it names none.
std::string PicturesFromUserDirs(const std::string& home)
{
    // The shell points XDG_CONFIG_HOME at the application's own folder, so the user's is read from home.
    std::ifstream file(home + "/.config/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(file, line))
    {
        // The key ends with the opening quote, so a line that is the key alone would pass the
        // closing quote test; the size test skips it, as the length taken below would wrap around.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With the home "/home/user", "$HOME/Images" becomes "/home/user/Images".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // The first matching line decides; a relative path counts as none, and the caller falls
        // back to "Pictures".
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

std::string UniqueSnapshotPath(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    std::string path = folder + "/Snapshot-" + stamp + ".png";
    // The stamp is exact to the second. When "Snapshot-20300102-030405.png" exists,
    // "Snapshot-20300102-030405-2.png" is tried next, then "-3".
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder + "/Snapshot-" + stamp + "-" + std::to_string(n) + ".png";
    return path;
}
}  // namespace

std::string GetSnapshotFolder()
{
    if (!pluginsupport::HasWindowSystem())
        return uikit::GetUserDirectory(uikit::kDocumentDirectory);
    const std::string fromEnvironment = Environment("XDG_PICTURES_DIR");
    if (!fromEnvironment.empty())
        return fromEnvironment;
    const std::string home = Environment("HOME");
    const std::string fromUserDirs = PicturesFromUserDirs(home);
    return !fromUserDirs.empty() ? fromUserDirs : home + "/Pictures";
}

std::string SaveSnapshotToCameraRoll(const char*)
{
    const std::string folder = GetSnapshotFolder();
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        ErrorString(("Snapshot saving failed: " + folder + ": " + error.message()).c_str());
        return {};
    }
    const std::string path = UniqueSnapshotPath(folder);
    RequestScreenshot(path.c_str(), 1);
    return path;
}
