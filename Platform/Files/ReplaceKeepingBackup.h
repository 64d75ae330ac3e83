#pragma once
// A file replaced whole while the file it replaces stays as a backup: one write of the new bytes
// to a temporary file, the old file given the backup name by a second link (no copy), the new one
// renamed into place, and the folder synced once. A crash at any point leaves the old or the new
// file whole at the path, and the backup the old one or the one before.

#include <cstddef>
#include <string>

#include "Platform/Files/AtomicFile.h"

namespace files
{
enum class KeptBackup
{
    Kept,
    NothingToKeep,  // no file at the path
    Failed,
};

// Gives the file at `path` the second name `backup`, replacing an older backup in one step: a
// link at a temporary name beside the backup, renamed over it. Where the file system has no links
// the backup is a whole copy, written as ReplaceFile writes (its mode the file's). The backup's
// new name is not yet synced: the caller syncs its folder after its own rename.
KeptBackup KeepAsBackup(const std::string& path, const std::string& backup, const AtomicFileOptions& options,
                        FileError& error);

bool ReplaceFileKeepingBackup(const std::string& path, const void* bytes, size_t size, const std::string& backup,
                              FileError& error, const AtomicFileOptions& options = {});
bool ReplaceFileKeepingBackup(const std::string& path, const std::string& bytes, const std::string& backup,
                              FileError& error, const AtomicFileOptions& options = {});
}  // namespace files
