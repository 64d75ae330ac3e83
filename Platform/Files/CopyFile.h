#pragma once
// The bytes of one file streamed into an atomic file, for moves and backups across file systems.

#include <string>

#include "Platform/Files/AtomicFile.h"

namespace files
{
// False with the failed step in `error` (Open for the source) or in the file's Error.
bool CopyInto(const std::string& source, AtomicFile& file, FileError& error);
}  // namespace files
