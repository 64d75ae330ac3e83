#pragma once
// Searches below a base folder with a pattern of several path components, each
// of which may hold "*": "*.tmp", "*/data.bin", "levels/*/thumb*.png". The
// last component is the name pattern, the others pick folders; a component
// without "*" is taken as it is, so a lone folder name lists that folder and
// an empty pattern the base folder itself. With `recursive` the search also
// starts from every folder below the base. Results are relative to the base
// folder, in the order the folders were searched and glob's order within each.
//
// A base folder with "*" throws io::IOException before the disk is touched; so
// does a pattern with a ".." component, which would leave the base folder
// (a backslash separates components as a slash does), and a NUL byte in
// either text.
// Matches named "." or ".." are never returned and links to folders are not
// followed by the recursive walk.

#include <string>
#include <vector>

#include "Quillon/source/io/DirEntry.h"

namespace io {
namespace file {

enum FindKinds : unsigned
{
    FindFiles = 1,
    FindDirectories = 2,
};

std::vector<DirEntry> findFiles(const std::string& baseFolder, const std::string& pattern, unsigned kinds,
                                bool recursive);

}
}
