#pragma once
// Searches below a folder of the cache folder (io::file::findFiles with the
// folder joined to the cache folder); results are relative to that folder. A
// folder name that leads outside the cache folder is refused with
// io::IOException.

#include <string>
#include <vector>

#include "Quillon/source/io/FileSearch.h"

namespace io {
namespace cache {

std::vector<DirEntry> findFiles(const std::string& folder, const std::string& pattern, unsigned kinds,
                                bool recursive);

}
}
