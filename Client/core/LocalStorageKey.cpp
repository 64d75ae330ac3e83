/*
 * Keeps one configured key for the process behind a mutex and hands out holders that each own a
 * copy of the bytes. Setting or clearing the key later affects the next obtain, not holders
 * already handed out.
 */
#include "Client/core/LocalStorageKey.h"

#include <mutex>

#include "Client/core/Exception.h"
#include "Client/core/KeyFile.h"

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

}

const char* const LocalStorageKey::FileName = "cloud.localstorage.key";

void setLocalStorageKey(const std::vector<unsigned char>& key)
{
    if (!key.empty() && key.size() != LocalStorageKey::Size)
        throw Exception("The local storage key must be 32 bytes long");
    ConfiguredKey& configured = configuredKey();
    std::lock_guard<std::mutex> lock(configured.mutex);
    // Wiped before the assignment, which may free the old buffer or leave old bytes past a shorter
    // key.
    wipeKeyBytes(configured.bytes);
    configured.bytes = key;
}

LocalStorageKey LocalStorageKey::obtain()
{
    ConfiguredKey& configured = configuredKey();
    // Held while a key file is made, so that two first users make one key;
    // the file lock does the same for two processes.
    std::lock_guard<std::mutex> lock(configured.mutex);
    // Copied explicitly because the constructor takes over the vector it is given, and the
    // configured key must remain for later callers.
    if (!configured.bytes.empty())
        return LocalStorageKey(std::vector<unsigned char>(configured.bytes));
    return LocalStorageKey(obtainKeyFile(FileName, Size, "local storage key"));
}

// The move leaves the source vector empty, so only the new holder has bytes left to wipe.
LocalStorageKey::LocalStorageKey(LocalStorageKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

LocalStorageKey::~LocalStorageKey()
{
    wipeKeyBytes(m_bytes);
}

}
