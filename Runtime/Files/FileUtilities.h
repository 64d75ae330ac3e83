#pragma once
// Whole-file helpers and existence tests. Relative paths are resolved
// against the working directory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Files/AtomicFile.h"

// 0 when the file cannot be opened.
int64_t GetFileLength(const std::string& path);
// True only when the file holds at least size bytes and its first size bytes were read.
bool ReadFilePrefix(const std::string& path, void* buffer, size_t size);
// The whole file; on failure the string is emptied and the result is false.
bool ReadWholeFileToString(std::string& contents, const std::string& path);
// Replaces the file with the data (a failed open is logged).
bool WriteWholeFile(const void* data, size_t size, const std::string& path);
// Writes the data to a temporary file beside the path and renames it over the path, so a crash or a
// failed write leaves the old file whole; false on any failure.
bool ReplaceWholeFile(const void* data, size_t size, const std::string& path,
                      const files::AtomicFileOptions& options = {});

// The path is a regular file (links followed).
bool IsFileCreated(const std::string& path);
bool IsDirectoryCreated(const std::string& path);

// Marks a file or folder as one that device backups skip: the attribute
// "com.apple.MobileBackup" set to one byte 1, in the user attribute namespace
// Linux keeps for programs. Best effort: file systems without user attributes
// keep everything.
void ExcludeFromBackup(const std::string& path);
