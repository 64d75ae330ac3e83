#pragma once
// Temporary files a killed writer left beside a store's file. A live writer holds a lock on its
// temporary file until it is in place (AtomicFile); one no process holds is stale, and a store
// removes its own when it opens.

#include <cstddef>
#include <string>

namespace files
{
// Removes the temporary files of `path` (FileNames.h, with the writer's ending) that no process
// holds; other names, and anything that is not a regular file, stay. The number removed.
size_t RemoveStaleTemporaries(const std::string& path, const std::string& temporaryEnding = {});
}  // namespace files
