#include "Quillon/source/io/Cache.h"

#include "Quillon/source/io/BackupFlag.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"

namespace io {
namespace cache {

namespace {

std::string fullPath(const std::string& name)
{
    return pathBelow(getCachePath(), name).getFullPath();
}

void createCacheFolder()
{
    const std::string folder = getCachePath();
    if (!file::isDirectory(folder))
        file::createDirectory(folder, true);
}

}

bool isDirectory(const std::string& name)
{
    return file::isDirectory(fullPath(name));
}

bool isFile(const std::string& name)
{
    return file::isFile(fullPath(name));
}

int64_t getFileSize(const std::string& name)
{
    return file::getSize(fullPath(name));
}

int64_t getModificationTime(const std::string& name)
{
    return file::getModificationTime(fullPath(name));
}

void touch(const std::string& name)
{
    file::touch(fullPath(name));
}

void remove(const std::string& name)
{
    file::remove(fullPath(name));
}

void rename(const std::string& from, const std::string& to)
{
    const std::string source = fullPath(from);
    const std::string target = fullPath(to);
    file::rename(source, target);
}

void createDirectory(const std::string& name, bool parents)
{
    const std::string path = fullPath(name);
    createCacheFolder();
    file::createDirectory(path, parents);
}

lang::Ptr<FileInputStream> openInputStream(const std::string& name)
{
    return new FileInputStream(fullPath(name));
}

namespace {

std::string preparedPath(const std::string& name, bool createFolders)
{
    const std::string path = fullPath(name);
    createCacheFolder();
    if (createFolders)
        file::createParentDirectories(path);
    return path;
}

}

lang::Ptr<FileOutputStream> openOutputStream(const std::string& name, bool createFolders)
{
    lang::Ptr<FileOutputStream> stream = new FileOutputStream(preparedPath(name, createFolders));
    setExcludeFromBackupFlag_iOS(stream->getName(), true);
    return stream;
}

lang::Ptr<AtomicFileOutputStream> openReplacingOutputStream(const std::string& name, bool createFolders)
{
    lang::Ptr<AtomicFileOutputStream> stream = new AtomicFileOutputStream(preparedPath(name, createFolders));
    setExcludeFromBackupFlag_iOS(stream->getName(), true);
    return stream;
}

}
}
