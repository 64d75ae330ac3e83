#pragma once
// A second name of a file, put in place whole: a link under a temporary name unique to the writer
// ("<path>.tmp." and six random characters: FileNames.h), renamed over the path, so that a reader
// never finds the path missing or half made and no two writers share a temporary name. Nothing is
// synced: for names whose loss in a power cut costs nothing (SyncFolderOf makes one durable).

#include <string>

#include "Platform/Files/FileError.h"

namespace files
{
// Makes `path` another name of the file `existing` (replacing a file at the path); both on one
// file system. On failure (Publish and the system's error number) the path is as it was and the
// temporary name is gone.
bool LinkIntoPlace(const std::string& existing, const std::string& path, FileError& error);
}  // namespace files
