#pragma once
// Lists the files of one folder below the cache folder (not its subfolders):
// each as the folder, "/", and the file's name, relative to the cache folder.
// A missing folder gives none; a name that leads outside the cache folder is
// refused with io::IOException.

#include <string>
#include <vector>

namespace io {
namespace cache {

std::vector<std::string> findFiles(const std::string& folder);

}
}
