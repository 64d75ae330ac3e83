#include "Quillon/source/util/RegistryAccessor.h"

#include <cerrno>
#include <sys/stat.h>

#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/AppDataOutputStream.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/RegistryFile.h"
#include "Quillon/source/util/RegistryFileLock.h"
#include "Quillon/source/util/RegistryKey.h"

namespace util {

namespace {

struct Registry
{
    int32_t depth = 0;
    lang::Mutex lock;
    JSON value;
    // False after a load that could not read the file: writing would destroy it.
    bool writable = true;
    RegistryFileLock fileLock;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

enum class FileState
{
    Missing,
    Present,
    NotAFile,
};

FileState registryFileState(std::string& path)
{
    path = io::pathBelow(io::getAppDataPath(), RegistryFile::FileName).getFullPath();
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileState::Missing : FileState::NotAFile;
    return S_ISREG(status.st_mode) ? FileState::Present : FileState::NotAFile;
}

void logLoadFailure(const char* reason)
{
    lang::log::print("", __FILE__, "RegistryAccessor", __LINE__, lang::log::Error, "Registry load failed: %s", reason);
}

// Keeps an undecodable file under one fixed name, replacing an earlier one.
bool keepAside(const std::string& path)
{
    try
    {
        io::file::rename(path, io::Path(io::getAppDataPath(), RegistryFile::KeptAsideName).getFullPath());
        return true;
    }
    catch (const std::exception& e)
    {
        lang::log::print("", __FILE__, "RegistryAccessor", __LINE__, lang::log::Error,
                         "Registry file could not be kept aside: %s", e.what());
        return false;
    }
}

void load(Registry& state)
{
    state.value = JSON::Members();
    state.writable = true;
    std::string path;
    const FileState fileState = registryFileState(path);
    if (fileState == FileState::Missing)
        return;
    if (fileState == FileState::NotAFile)
    {
        state.writable = false;
        logLoadFailure(("cannot read " + path).c_str());
        return;
    }

    std::vector<unsigned char> bytes;
    try
    {
        io::AppDataInputStream in(RegistryFile::FileName);
        bytes = io::readAll(in);
    }
    catch (const std::exception& e)
    {
        state.writable = false;
        logLoadFailure(e.what());
        return;
    }

    JSON loaded;
    std::string problem;
    RegistryFile::Decoded decoded;
    try
    {
        const RegistryKey key = RegistryKey::obtain();
        decoded = RegistryFile::decode(bytes, key.bytes(), loaded, problem);
    }
    catch (const std::exception& e)
    {
        state.writable = false;
        logLoadFailure(e.what());
        return;
    }

    switch (decoded)
    {
    case RegistryFile::Decoded::Value:
        state.value = std::move(loaded);
        return;
    case RegistryFile::Decoded::Undecryptable:
        lang::log::print("", __FILE__, "RegistryAccessor", __LINE__, lang::log::Error,
                         "Registry load failed because the file seems to be corrupted");
        break;
    case RegistryFile::Decoded::NotJSON:
        lang::log::print("", __FILE__, "RegistryAccessor", __LINE__, lang::log::Error,
                         "Registry load failed because the file seems to be corrupted: %s", problem.c_str());
        break;
    }
    state.writable = keepAside(path);
}

// Throws when the registry was not written.
void write(const Registry& state)
{
    if (!state.writable)
        throw lang::Exception(lang::Format("Registry not saved: its file could not be read and is left alone"));
    const RegistryKey key = RegistryKey::obtain();
    const std::vector<unsigned char> cipher = RegistryFile::encode(state.value, key.bytes());
    io::AppDataOutputStream out(RegistryFile::FileName, true);
    if (!cipher.empty())
        out.write(cipher.data(), static_cast<int32_t>(cipher.size()));
    out.close();
}

void flush(const Registry& state)
{
    if (!state.writable)
        return;
    try
    {
        write(state);
    }
    catch (const std::exception& e)
    {
        lang::log::print("", __FILE__, "~RegistryAccessor", __LINE__, lang::log::Error, "Registry flush failed: %s",
                         e.what());
    }
}

void lockFile(Registry& state)
{
    std::string problem;
    // Without the file lock the registry still serves this process.
    if (!state.fileLock.acquire(problem))
        lang::log::print("", __FILE__, "RegistryAccessor", __LINE__, lang::log::Error, "Registry lock failed: %s",
                         problem.c_str());
}

}

RegistryAccessor::RegistryAccessor() : m_lock(&registry().lock), m_saved(false)
{
    m_lock->lock();
    Registry& state = registry();
    if (state.depth++ == 0)
    {
        try
        {
            lockFile(state);
            load(state);
        }
        catch (...)
        {
            // Only allocation can fail here; the registry stays as load left it.
        }
    }
}

RegistryAccessor::~RegistryAccessor()
{
    Registry& state = registry();
    try
    {
        if (!m_saved)
            flush(state);
    }
    catch (...)
    {
    }
    if (--state.depth == 0)
        state.fileLock.release();
    m_lock->unlock();
}

void RegistryAccessor::save()
{
    m_saved = true;
    write(registry());
}

JSON& RegistryAccessor::getRegistry()
{
    return registry().value;
}

}
