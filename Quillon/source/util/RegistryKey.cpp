#include "Quillon/source/util/RegistryKey.h"

#include <cerrno>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/AppDataOutputStream.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/lang/Throwable.h"

namespace util {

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

bool keyFileMissing()
{
    const std::string path = io::pathBelow(io::getAppDataPath(), RegistryKey::FileName).getFullPath();
    struct stat status;
    return ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

std::vector<unsigned char> makeKeyFile()
{
    std::vector<unsigned char> bytes(RegistryKey::Size);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw lang::Exception(lang::Format("No random bytes for the registry key"));
    try
    {
        io::AppDataOutputStream out(RegistryKey::FileName, true);
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        out.close();
    }
    catch (...)
    {
        wipe(bytes);
        throw;
    }
    return bytes;
}

std::vector<unsigned char> readKeyFile()
{
    io::AppDataInputStream in(RegistryKey::FileName);
    std::vector<unsigned char> bytes = io::readAll(in);
    if (bytes.size() != RegistryKey::Size)
    {
        wipe(bytes);
        throw lang::Exception(lang::Format("Registry key file {0} is damaged", in.getName()));
    }
    return bytes;
}

}

const char* const RegistryKey::FileName = "quillon.registry.key";

void setRegistryKey(const std::vector<unsigned char>& key)
{
    if (!key.empty() && key.size() != RegistryKey::Size)
        throw lang::Exception(lang::Format("The registry key must be {0} bytes long", static_cast<double>(RegistryKey::Size)));
    ConfiguredKey& configured = configuredKey();
    std::lock_guard<std::mutex> lock(configured.mutex);
    wipe(configured.bytes);
    configured.bytes = key;
}

RegistryKey RegistryKey::obtain()
{
    {
        ConfiguredKey& configured = configuredKey();
        std::lock_guard<std::mutex> lock(configured.mutex);
        if (!configured.bytes.empty())
            return RegistryKey(std::vector<unsigned char>(configured.bytes));
    }
    return RegistryKey(keyFileMissing() ? makeKeyFile() : readKeyFile());
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

RegistryKey::~RegistryKey()
{
    wipe(m_bytes);
}

}
