#pragma once
// The cache's two small text files, both named "__info":
//   an entry's: "-1", its last use (seconds since 1970), the number of
//     contained files, then one name per line;
//   the cache folder's: its expiry, the format version 1, and the last use of
//     its least recently used entry.
// Readers accept whatever is on disk and report what they could not read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern const char kBundleCacheInfoName[];   // "__info"

// Bytes of text written, 0 on failure. Written beside the info and renamed
// over it, so a crash never leaves half a file.
size_t WriteBundleCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t now);
// False for a missing or malformed info. names may be null; when given, the
// listed names must all be there.
bool ReadBundleCacheEntryInfo(const std::string& folder, int64_t& lastUse, std::vector<std::string>* names);

size_t WriteBundleCacheRootInfo(const std::string& folder, int64_t expiry, int64_t oldestLastUse);
// A file holding only the expiry reads successfully (oldest left alone); a
// format version below 1 or a missing third line fails after the expiry was taken.
bool ReadBundleCacheRootInfo(const std::string& folder, int64_t& expiry, int64_t& oldestLastUse);
