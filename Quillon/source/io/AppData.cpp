#include "Quillon/source/io/AppData.h"

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"

namespace io {
namespace appdata {

namespace {
std::string fullPath(const std::string& name)
{
    return pathBelow(getAppDataPath(), name).getFullPath();
}
}

std::string getPath()
{
    return getAppDataPath();
}

bool exists(const std::string& name)
{
    return file::exists(fullPath(name));
}

bool isDirectory(const std::string& name)
{
    return file::isDirectory(fullPath(name));
}

void createDirectory(const std::string& name, bool parents)
{
    file::createDirectory(fullPath(name), parents);
}

lang::Ptr<AppDataOutputStream> openOutputStream(const std::string& name, bool createFolders)
{
    if (createFolders)
        file::createParentDirectories(fullPath(name));
    return new AppDataOutputStream(name);
}

}
}
