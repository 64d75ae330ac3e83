#include "Quillon/source/io/CacheFiles.h"

#include "Quillon/source/io/DataFolders.h"

namespace io {
namespace cache {

std::vector<DirEntry> findFiles(const std::string& folder, const std::string& pattern, unsigned kinds,
                                bool recursive)
{
    return file::findFiles(pathBelow(getCachePath(), folder).getFullPath(), pattern, kinds, recursive);
}

}
}
