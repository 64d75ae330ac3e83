#pragma once
// A folder made whole beside its target and put in the target's place in one step, as AtomicFile
// does for a file: everything in it is synced first, then it takes the target's name (by rename,
// or by an exchange with what is there), and the parent's names are synced after, so a power cut
// leaves the old folder or the new one, whole.

#include <string>

#include "Platform/Files/FileError.h"

namespace files
{
// Puts `staging` at `target`; both must be in one file system. What was at the target is at
// `staging` afterwards, for the caller to remove (nothing is there when the target was free).
// Where the file system has no exchange, the old one is renamed aside for the moment between the
// two renames, and put back when the second fails. On failure the target is as it was.
bool PublishFolder(const std::string& staging, const std::string& target, FileError& error);
}  // namespace files
