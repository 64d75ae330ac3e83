#pragma once
// The process-wide directory against which relative paths are resolved.
// Empty at start; start-up sets it.

#include <string>

void SetWorkingDirectory(const std::string& path);
void ResetWorkingDirectory();
std::string GetWorkingDirectory();

// A path starting with '/' unchanged; anything else joined to the working directory.
std::string MakeAbsolutePath(const std::string& path);
