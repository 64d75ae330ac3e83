#include "Quillon/source/io/AppData.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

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
    // An empty file of a unique name is made first, then replaced by the moved file.
    std::string kept = fullPath(name + suffix) + ".XXXXXX";
    std::vector<char> pattern(kept.begin(), kept.end());
    pattern.push_back('\0');
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
    {
        const int error = errno;
        throw IOException(lang::Format("Cannot set {0} aside: {1}", from, systemErrorText(error)));
    }
    ::close(descriptor);
    kept = pattern.data();
    if (::rename(from.c_str(), kept.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(kept.c_str());
        throw IOException(lang::Format("Cannot set {0} aside: {1}", from, systemErrorText(error)));
    }
    return name + suffix + kept.substr(kept.size() - 7);
}

lang::Ptr<AppDataOutputStream> openOutputStream(const std::string& name, bool createFolders)
{
    if (createFolders)
        file::createParentDirectories(fullPath(name));
    return new AppDataOutputStream(name);
}

}
}
