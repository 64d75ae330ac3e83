#pragma once
// The application's folders as the script API reports them: the data folder in
// the application bundle, its streaming assets, and the user's persistent-data
// and temporary-cache folders.
//
// The platform locations come from the shell (SetApplicationBundlePath,
// SetUserFoldersRoot). Until it sets them, the bundle is the folder of the
// running program and the user folders lie below "$XDG_DATA_HOME/zelvo"
// (or "~/.local/share/zelvo"), in "Documents" and "Caches".

#include <string>

void SetApplicationBundlePath(const std::string& path);
std::string GetApplicationBundlePath();
// Moves the user folders: Documents and Caches are taken below this folder.
void SetUserFoldersRoot(const std::string& path);
std::string GetUserDocumentsFolder();
std::string GetUserCachesFolder();

// Bundle/Data.
std::string GetDataFolder();
// Bundle/Data/Raw.
std::string GetStreamingAssetsFolder();
// The user's Documents folder, created with its parents when missing. When it cannot be made
// (a parent the user may not write) it is still the answer, so that saves keep their place and
// make it when they are next tried; empty only when no user folder is known at all. Asked anew
// on every call.
std::string GetPersistentDataFolder();
// The same for the user's Caches folder.
std::string GetTemporaryCacheFolder();
