#include "Client/core/LocalStorageKey.h"

#include <mutex>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "Client/core/Exception.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/AppDataOutputStream.h"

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

std::vector<unsigned char> makeKeyFile()
{
    std::vector<unsigned char> bytes(LocalStorageKey::Size);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Exception("No random bytes for the local storage key");
    try
    {
        io::AppDataOutputStream out(LocalStorageKey::FileName, true);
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
    // Held while a key file is made, so that two first users make one key.
    std::lock_guard<std::mutex> lock(configured.mutex);
    if (!configured.bytes.empty())
        return LocalStorageKey(std::vector<unsigned char>(configured.bytes));
    return LocalStorageKey(io::appdata::exists(FileName) ? readKeyFile() : makeKeyFile());
}

LocalStorageKey::LocalStorageKey(LocalStorageKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

LocalStorageKey::~LocalStorageKey()
{
    wipe(m_bytes);
}

}
