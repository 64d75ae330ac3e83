#pragma once
// A file written by other means moved to its name durably: its bytes synced before the move and
// the names of both folders after it, so a power cut keeps the move whole.

#include <string>

#include "Platform/Files/FileError.h"

namespace files
{
// Puts `source` in the place of `destination` (there or not) by rename, keeping the file it
// replaces as `backup` first unless that is empty (KeepAsBackup). Both must be on one file system.
bool PutFileInPlace(const std::string& source, const std::string& destination, const std::string& backup,
                    FileError& error);
// Moves `source` to `destination`, never replacing a file there (Publish with EEXIST). Across file
// systems the bytes are copied, published at the destination, and the source then removed.
bool MoveFile(const std::string& source, const std::string& destination, FileError& error);
// Renames `source` to `destination` unless a file is there (EEXIST then); where the file system
// cannot say so, by a link and an unlink, and without links by a look before the rename. The
// system's error number, 0 when it was moved; nothing is synced.
int RenameIfAbsent(const std::string& source, const std::string& destination);
}  // namespace files
