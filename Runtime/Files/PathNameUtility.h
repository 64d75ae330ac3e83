#pragma once
// String operations on '/'-separated path names. Paths are byte strings;
// only ASCII letters are ever compared without regard to case.

#include <cstddef>
#include <string>
#include <vector>

// a and b joined by exactly one '/'; an empty side gives the other.
std::string AppendPathName(const std::string& a, const std::string& b);
// path + "." + extension; the path unchanged for an empty extension.
std::string AppendPathNameExtension(const std::string& path, const std::string& extension);
// The text after the last '.' of the last component; empty when it has none.
std::string GetPathNameExtension(const std::string& path);
// The path without its extension (unchanged when the last component has none).
std::string DeletePathNameExtension(const std::string& path);
std::string GetLastPathNameComponent(const std::string& path);
// The text before the last '/'; empty when there is none.
std::string DeleteLastPathNameComponent(const std::string& path);
// The pieces between separators; empty pieces are left out.
std::vector<std::string> SplitPathComponents(const char* text, size_t length, char separator);
void ConvertBackslashesToSlashes(std::string& path);
// The path with backslashes turned into slashes. POSIX paths have no drive,
// device or share prefix to drop: "//data/x" and "a:b/c" keep their names.
std::string RemovePathRoot(const std::string& path);
// Position just after the n-th '/' from start (after the last one found when fewer exist).
size_t SkipPathSeparators(const std::string& path, size_t start, int n);
// Removes doubled slashes, "." and resolvable ".." components. With relative
// true, leading ".." components and the leading '/' are dropped.
std::string SimplifyPath(const std::string& path, bool relative);
// The path lies in the folder (ASCII case folded, matching ends on a component boundary).
bool PathStartsWithFolder(const std::string& path, const std::string& folder);
