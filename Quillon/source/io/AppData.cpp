#include "Quillon/source/io/AppData.h"

#include "Platform/Files/SetAside.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"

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

std::string setAside(const std::string& name, const std::string& suffix)
{
    const std::string from = fullPath(name);
    std::string kept;
    files::FileError error;
    if (!files::SetAside(from, suffix, kept, error))
        throw IOException(lang::Format("Cannot set {0} aside: {1}", from, systemErrorText(error.error)));
    return name + kept.substr(from.size());
}

lang::Ptr<AppDataOutputStream> openOutputStream(const std::string& name, bool createFolders)
{
    if (createFolders)
        file::createParentDirectories(fullPath(name));
    return new AppDataOutputStream(name);
}

}
}
