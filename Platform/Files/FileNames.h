#pragma once
// The names Platform/Files gives beside a file, by one rule: a temporary file is
// "<path>.tmp." and six random characters, then an ending of the writer's; a file set aside is
// "<path><suffix>." and six random characters. The random part makes each name unique to its
// writer (every name is taken by an exclusive create, link or rename that never replaces).

#include <string>

namespace files
{
constexpr size_t kUniqueCharacters = 6;
// Names a writer tries before it gives up (each one taken already).
constexpr int kNameAttempts = 100;

// Six characters of [A-Za-z0-9].
std::string UniqueCharacters();
std::string TemporaryNameOf(const std::string& path, const std::string& ending = {});
std::string SetAsideNameOf(const std::string& path, const std::string& suffix);
// True when `name`, a name without a folder, is a temporary name of the file named `fileName`.
bool IsTemporaryNameOf(const std::string& name, const std::string& fileName, const std::string& ending = {});

// "." for a name without a folder.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
}  // namespace files
