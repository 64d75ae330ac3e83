#include "Quillon/source/util/RegistryAccessor.h"

#include <cerrno>
#include <sys/stat.h>

#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"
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
    // Whether the outermost accessor holds the file lock; without it nothing is written.
    bool fileLocked = false;
    // A change not written for want of the lock, and the value it was made on: the next accessor
    // that takes the lock lays the changed keys over what the file holds then.
    bool unsaved = false;
    JSON base;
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
    lang::log::write("util::Registry", lang::log::Error, "Registry load failed: %s", reason);
}

// Keeps an undecodable file under a name of its own, never over an earlier one.
bool keepAside(const std::string& path)
{
    std::string keptAs;
    files::FileError error;
    if (files::SetAside(path, RegistryFile::KeptAsideSuffix, keptAs, error))
        return true;
    lang::log::write("util::Registry", lang::log::Error, "Registry file could not be kept aside: %s", error.Describe(path).c_str());
    return false;
}

void load(Registry& state)
{
    state.value = JSON::Members();
    state.base = state.value;
    state.writable = true;
    std::string path;
    const FileState fileState = registryFileState(path);
    if (state.fileLocked)
        files::RemoveStaleTemporaries(path);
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
        state.base = state.value;
        return;
    case RegistryFile::Decoded::Undecryptable:
        lang::log::write("util::Registry", lang::log::Error, "Registry load failed because the file seems to be corrupted");
        break;
    case RegistryFile::Decoded::NotJSON:
        lang::log::write("util::Registry", lang::log::Error, "Registry load failed because the file seems to be corrupted: %s",
                         problem.c_str());
        break;
    }
    // Undecodable files are set aside only under the lock: another process may be replacing it.
    state.writable = state.fileLocked && keepAside(path);
}

std::string textOf(const JSON::Members& members, const std::string& key)
{
    const auto found = members.find(key);
    return found == members.end() ? std::string() : "=" + found->second.toString(false);
}

// The file's value with the keys this process changed, while it could not write, laid over it.
void loadKeepingUnsaved(Registry& state)
{
    const JSON mine = state.value;
    const JSON base = state.base;
    load(state);
    if (!state.writable || !mine.isObject() || !base.isObject())
    {
        state.value = mine;
        return;
    }
    JSON::Members& merged = state.value.getObject();
    std::vector<std::string> keys;
    for (const auto& member : mine.getObject())
        keys.push_back(member.first);
    for (const auto& member : base.getObject())
        keys.push_back(member.first);
    for (const std::string& key : keys)
    {
        if (textOf(mine.getObject(), key) == textOf(base.getObject(), key))
            continue;
        const auto found = mine.getObject().find(key);
        if (found == mine.getObject().end())
            merged.erase(key);
        else
            merged[key] = found->second;
    }
}

// Throws when the registry was not written.
void write(Registry& state)
{
    if (!state.writable)
        throw lang::Exception(lang::Format("Registry not saved: its file could not be read and is left alone"));
    if (!state.fileLocked)
    {
        state.unsaved = true;
        throw lang::Exception(lang::Format("Registry not saved: another process holds its lock; the change waits for the next save"));
    }
    const RegistryKey key = RegistryKey::obtain();
    const std::vector<unsigned char> cipher = RegistryFile::encode(state.value, key.bytes());
    io::AppDataOutputStream out(RegistryFile::FileName, true);
    if (!cipher.empty())
        out.write(cipher.data(), static_cast<int32_t>(cipher.size()));
    out.close();
    state.base = state.value;
    state.unsaved = false;
}

void flush(Registry& state)
{
    if (!state.writable)
        return;
    try
    {
        write(state);
    }
    catch (const std::exception& e)
    {
        lang::log::write("util::Registry", lang::log::Error, "Registry flush failed: %s", e.what());
    }
}

// Without the file lock the registry still serves this process, and writes nothing.
void lockFile(Registry& state)
{
    std::string problem;
    state.fileLocked = state.fileLock.acquire(problem);
    if (!state.fileLocked)
        lang::log::write("util::Registry", lang::log::Error, "Registry lock failed: %s", problem.c_str());
}

void openRegistry(Registry& state)
{
    lockFile(state);
    if (!state.unsaved)
        load(state);
    else if (state.fileLocked)
        loadKeepingUnsaved(state);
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
            openRegistry(state);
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
    {
        state.fileLock.release();
        state.fileLocked = false;
    }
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
