#pragma once
// Runs a piece of a test in a child process, for what one process cannot show alone: a second
// holder of a lock, a crash halfway, a folder mounted for the child only. The child reports the
// checks that failed as text; no test framework runs in it.

#include <functional>
#include <string>

namespace filestest
{
// What the body returns (empty when all went well), or why the child did not end normally.
std::string RunInChild(const std::function<std::string()>& body);

// In a child: a small file system in memory at `folder`, seen by this process alone. False when the
// system lets no one mount here.
bool MountSmallFolder(const std::string& folder, size_t bytes);
// In a child after MountSmallFolder: the folder becomes read-only.
bool MakeMountReadOnly(const std::string& folder);
}  // namespace filestest
