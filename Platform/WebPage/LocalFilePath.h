#pragma once
// The local file a file URL opens, as the page layer checks it and has it
// read: the URL's escapes decoded (an escaped dot is a dot), its dot segments
// removed as RFC 3986 removes them from a path, then its links resolved as
// far as the path exists. The fetch hands libcurl the URL of that resolved
// path (FileURLOf), never the URL's own text, so the file the origin's check
// saw (FetchOrigin.h) is the file that is read: libcurl would take the dots
// out of the text itself but leave escaped ones to the system, which walks
// them after the links.

#include <string>

namespace webpage
{
// The path a file URL names, decoded and without dot segments; false for one that names no plain
// local path (another host, no absolute path, a NUL byte).
bool FilePathOfURL(const std::string& url, std::string& path);
// The path with its links resolved as far as it exists; false when they do not resolve (a loop, a
// folder that cannot be read).
bool ResolveFileLinks(const std::string& path, std::string& resolved);
// RFC 3986's removal of dot segments ("." and "..") from a path.
std::string RemoveDotSegments(const std::string& path);
// The file URL libcurl opens as exactly that path: every byte but the unreserved ones and "/" escaped.
std::string FileURLOf(const std::string& path);
}  // namespace webpage
