#include "Quillon/source/io/CacheFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/Path.h"

namespace io {
namespace cache {

std::vector<std::string> findFiles(const std::string& folder)
{
    const std::string base = pathBelow(getCachePath(), folder).getFullPath();
    std::vector<std::string> files;
    DIR* directory = opendir(base.c_str());
    if (directory == nullptr)
        return files;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        struct stat status;
        if (stat((base + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
            files.push_back(folder + "/" + name);
    }
    closedir(directory);
    return files;
}

}
}
