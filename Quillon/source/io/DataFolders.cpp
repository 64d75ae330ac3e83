#include "Quillon/source/io/DataFolders.h"

#include <mutex>

#include "Quillon/source/io/IOException.h"

namespace io {

namespace {

struct Folders
{
    std::mutex mutex;
    std::string resource = ".";
    std::string appData = ".";
    std::string cache;
};

Folders& folders()
{
    static Folders instance;
    return instance;
}

bool leavesItsFolder(const std::string& normalisedName)
{
    size_t start = 0;
    while (start <= normalisedName.size())
    {
        size_t slash = normalisedName.find('/', start);
        size_t end = slash == std::string::npos ? normalisedName.size() : slash;
        if (normalisedName.compare(start, end - start, "..") == 0)
            return true;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return false;
}

}

void setResourcePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().resource = path;
}

void setAppDataPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().appData = path;
}

void setCachePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().cache = path;
}

std::string getResourcePath()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().resource;
}

std::string getAppDataPath()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().appData;
}

std::string getCachePath()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    Folders& f = folders();
    if (f.cache.empty())
        f.cache = Path(f.appData, "Quillon-Cache").getFullPath();
    return f.cache;
}

Path pathBelow(const std::string& folder, const std::string& name)
{
    // Joining drops one leading slash of the name; check what the join will see.
    const bool leadingSlash = !name.empty() && (name[0] == '/' || name[0] == '\\');
    // With an empty folder the slash stays and the name would be absolute.
    if ((folder.empty() && leadingSlash) || leavesItsFolder(Path(name.substr(leadingSlash ? 1 : 0)).getFullPath()))
        throw IOException(lang::Format("Name '{0}' leads outside its folder", name));
    return Path(folder, name);
}

}
