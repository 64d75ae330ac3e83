#pragma once
// A store's file that cannot be read, moved out of the way of the next write so that nothing
// replaces it: renamed to "<path><suffix>." and six random characters (FileNames.h), never over a
// file set aside before, and its folder synced. A move only: the file is never deleted or copied.

#include <string>

#include "Platform/Files/FileError.h"

namespace files
{
// `keptAs` is the new path. On failure the file stays at `path` and Error holds the step.
bool SetAside(const std::string& path, const std::string& suffix, std::string& keptAs, FileError& error);
}  // namespace files
