#include "Client/core/KeyFile.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "Client/core/Exception.h"
#include "Platform/Files/AtomicFile.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataFileLock.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/DataFolders.h"

namespace svc {

namespace {

std::vector<unsigned char> readKeyFile(const char* fileName, size_t size, const std::string& what)
{
    io::AppDataInputStream in(fileName);
    std::vector<unsigned char> bytes = io::readAll(in);
    if (bytes.size() != size)
    {
        wipeKeyBytes(bytes);
        throw Exception("The " + what + " file is damaged");
    }
    return bytes;
}

}

void wipeKeyBytes(std::vector<unsigned char>& bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

std::vector<unsigned char> obtainKeyFile(const char* fileName, size_t size, const std::string& what)
{
    const io::AppDataFileLock fileLock(std::string(fileName) + ".lock");
    if (io::appdata::exists(fileName))
        return readKeyFile(fileName, size, what);
    std::vector<unsigned char> bytes(size);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Exception("No random bytes for the " + what);
    files::AtomicFileOptions ownerOnly;
    ownerOnly.mode = 0600;
    files::FileError error;
    const std::string path = io::pathBelow(io::getAppDataPath(), fileName).getFullPath();
    const files::Published published = files::PublishFile(path, bytes.data(), bytes.size(), error, ownerOnly);
    if (published == files::Published::Yes)
        return bytes;
    wipeKeyBytes(bytes);
    if (published == files::Published::Failed)
        throw Exception("The " + what + " file could not be made");
    // Another writer's key is the installation's.
    return readKeyFile(fileName, size, what);
}

}
