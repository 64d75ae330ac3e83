#pragma once
// The application's own folders on this machine. The home folder defaults to
// "$XDG_DATA_HOME/zelvo" (or "~/.local/share/zelvo"); the documents, library
// and caches folders lie inside it. Nothing is created here.

#include <string>

namespace uikit
{
// The directories a search for user folders may ask for.
enum SearchPathDirectory
{
    kLibraryDirectory = 5,
    kDocumentDirectory = 9,
    kCachesDirectory = 13,
};

void SetApplicationHome(const std::string& path);
std::string GetApplicationHome();
// Home/Documents, Home/Library, Home/Caches; empty for any other directory.
std::string GetUserDirectory(int directory);
// Home/Library/Preferences/defaults.json.
std::string GetUserDefaultsPath();
}  // namespace uikit
