#include "Client/analytics/EventLogKey.h"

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
namespace analytics {

namespace {

std::mutex g_keyMutex;

void wipeKey(std::vector<unsigned char>& bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

// Writes the key to a temporary file and links it into place, which never
// replaces a key file that is there already; false when one was.
bool publishKeyFile(const std::vector<unsigned char>& bytes)
{
    const std::string path = io::pathBelow(io::getAppDataPath(), EventLogKey::FileName).getFullPath();
    std::string pattern = path + ".tmp.XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        throw Exception("The analytics key file could not be made");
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
    throw Exception("The analytics key file could not be made");
}

std::vector<unsigned char> readKeyFile()
{
    io::AppDataInputStream in(EventLogKey::FileName);
    std::vector<unsigned char> bytes = io::readAll(in);
    if (bytes.size() != EventLogKey::Size)
    {
        wipeKey(bytes);
        throw Exception("The analytics key file is damaged");
    }
    return bytes;
}

}

const char* const EventLogKey::FileName = "svc_analog.key";

EventLogKey EventLogKey::obtain()
{
    // Held while a key file is made, so that two threads make one key; the
    // file lock does the same for two processes.
    std::lock_guard<std::mutex> lock(g_keyMutex);
    const io::AppDataFileLock fileLock(std::string(FileName) + ".lock");
    if (io::appdata::exists(FileName))
        return EventLogKey(readKeyFile());
    std::vector<unsigned char> bytes(Size);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Exception("No random bytes for the analytics key");
    try
    {
        if (publishKeyFile(bytes))
            return EventLogKey(std::move(bytes));
    }
    catch (...)
    {
        wipeKey(bytes);
        throw;
    }
    wipeKey(bytes);
    return EventLogKey(readKeyFile());
}

EventLogKey::EventLogKey(EventLogKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

EventLogKey::~EventLogKey()
{
    wipeKey(m_bytes);
}

}
}
