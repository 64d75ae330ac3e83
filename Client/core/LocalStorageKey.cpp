#include "Client/core/LocalStorageKey.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Client/core/Exception.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataFileLock.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/DataFolders.h"

namespace svc {

namespace {

struct ConfiguredKey
{
    std::mutex mutex;
    std::vector<unsigned char> bytes;
};

ConfiguredKey& configuredKey()
{
    static ConfiguredKey key;
    return key;
}

void wipe(std::vector<unsigned char>& bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

// Writes a new key to a temporary file and links it into place, which never
// replaces a key file that is there already; false when one was.
bool publishKeyFile(const std::vector<unsigned char>& bytes)
{
    const std::string path = io::pathBelow(io::getAppDataPath(), LocalStorageKey::FileName).getFullPath();
    std::vector<char> temporary(path.begin(), path.end());
    const std::string suffix = ".tmp.XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        throw Exception("The local storage key file could not be made");
    const bool written = ::fchmod(descriptor, 0600) == 0 &&
                         ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    const int linked = written && closed ? ::link(temporary.data(), path.c_str()) : -1;
    const int linkError = errno;
    ::unlink(temporary.data());
    if (linked == 0)
        return true;
    if (written && closed && linkError == EEXIST)
        return false;
    throw Exception("The local storage key file could not be made");
}

std::vector<unsigned char> readKeyFile()
{
    io::AppDataInputStream in(LocalStorageKey::FileName);
    std::vector<unsigned char> bytes = io::readAll(in);
    if (bytes.size() != LocalStorageKey::Size)
    {
        wipe(bytes);
        throw Exception("The local storage key file is damaged");
    }
    return bytes;
}

}

const char* const LocalStorageKey::FileName = "cloud.localstorage.key";

void setLocalStorageKey(const std::vector<unsigned char>& key)
{
    if (!key.empty() && key.size() != LocalStorageKey::Size)
        throw Exception("The local storage key must be 32 bytes long");
    ConfiguredKey& configured = configuredKey();
    std::lock_guard<std::mutex> lock(configured.mutex);
    wipe(configured.bytes);
    configured.bytes = key;
}

LocalStorageKey LocalStorageKey::obtain()
{
    ConfiguredKey& configured = configuredKey();
    // Held while a key file is made, so that two first users make one key;
    // the file lock does the same for two processes.
    std::lock_guard<std::mutex> lock(configured.mutex);
    if (!configured.bytes.empty())
        return LocalStorageKey(std::vector<unsigned char>(configured.bytes));
    const io::AppDataFileLock fileLock(std::string(FileName) + ".lock");
    if (io::appdata::exists(FileName))
        return LocalStorageKey(readKeyFile());
    std::vector<unsigned char> bytes(Size);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Exception("No random bytes for the local storage key");
    try
    {
        if (publishKeyFile(bytes))
            return LocalStorageKey(std::move(bytes));
    }
    catch (...)
    {
        wipe(bytes);
        throw;
    }
    // Another writer's key is the installation's.
    wipe(bytes);
    return LocalStorageKey(readKeyFile());
}

LocalStorageKey::LocalStorageKey(LocalStorageKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

LocalStorageKey::~LocalStorageKey()
{
    wipe(m_bytes);
}

}
