/*
 * Builds the paths of the application's folders as plain strings, below a home that is either set
 * explicitly or worked out from the environment.
 */
#include "Platform/UIKit/ApplicationFolders.h"

#include <cstdlib>

namespace uikit
{
namespace
{
std::string g_Home;

std::string DefaultHome()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (data != nullptr && *data == '/')
        return std::string(data) + "/zelvo";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/zelvo";
}
}  // namespace

void SetApplicationHome(const std::string& path) { g_Home = path; }

// The default is not stored, so the environment is read on each call until a non-empty home is
// set.
std::string GetApplicationHome() { return g_Home.empty() ? DefaultHome() : g_Home; }

std::string GetUserDirectory(int directory)
{
    switch (directory)
    {
    case kLibraryDirectory: return GetApplicationHome() + "/Library";
    case kDocumentDirectory: return GetApplicationHome() + "/Documents";
    case kCachesDirectory: return GetApplicationHome() + "/Caches";
    default: return std::string();
    }
}

std::string GetUserDefaultsPath() { return GetApplicationHome() + "/Library/Preferences/defaults.json"; }
}  // namespace uikit
