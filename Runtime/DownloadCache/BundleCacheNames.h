#pragma once
// Names of the cache's folders: entries by a digest of what they cache.

#include <cstddef>
#include <string>

// 40 lower-case hexadecimal digits of the SHA-1 digest of the bytes.
std::string Sha1Hex(const void* bytes, size_t length);

// The entry folder of a URL and version: the digest of the URL up to its first
// '?', followed by "@<version>" unless the version is 0. The whole URL (scheme,
// host and path) takes part, so two servers' "data.zelvo3d" never share an entry.
std::string BundleCacheFolderName(const std::string& url, int version);
