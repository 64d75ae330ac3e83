#pragma once
// File operations on full paths. Failures throw io::IOException with the path,
// the system's error number and its text.

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace io {
namespace file {

bool exists(const std::string& path);
void stat(const std::string& path, struct ::stat& status);
int64_t getSize(const std::string& path);
// Seconds since 1970.
int64_t getModificationTime(const std::string& path);
// Sets access and modification time to now; a missing file is created empty.
void touch(const std::string& path);
// False for a missing path.
bool isDirectory(const std::string& path);
bool isFile(const std::string& path);
// An existing path counts as success. With `parents`, missing folders above
// the path are made first.
void createDirectory(const std::string& path, bool parents);
void createParentDirectories(const std::string& path);
// A folder goes with everything in it, children first, links not followed.
void remove(const std::string& path);
// Replaces an existing target.
void rename(const std::string& from, const std::string& to);

}
}
