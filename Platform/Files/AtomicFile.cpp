#include "Platform/Files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace files
{
namespace
{
// Writes that fill this much are passed to the disk; larger ones go straight through.
constexpr size_t kBufferSize = 64 * 1024;
constexpr int kNameAttempts = 100;

std::string RandomCharacters()
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
    {
        // Without random bytes the name still differs per process and per call; O_EXCL keeps it unique.
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
        for (size_t i = 0; i < sizeof(bytes); ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string text;
    for (unsigned char byte : bytes)
        text += kAlphabet[byte % (sizeof(kAlphabet) - 1)];
    return text;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int CloseDescriptor(int descriptor)
{
    // Linux releases the descriptor even when close fails; retrying could close another file.
    return ::close(descriptor) == 0 ? 0 : errno;
}
}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, const AtomicFileOptions& options)
{
    Discard();
    m_Path = path;
    m_Error = FileError();
    m_Buffer.clear();
    m_Sync = options.sync;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        m_TemporaryPath = path + ".tmp." + RandomCharacters() + options.temporaryEnding;
        m_Descriptor = ::open(m_TemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode);
        if (m_Descriptor >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    m_TemporaryPath.clear();
    return Fail(FileStep::Open, error);
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (m_Error.Failed())
        return false;
    if (!IsOpen())
        return Fail(FileStep::Write, EBADF);
    const char* bytes = static_cast<const char*>(data);
    if (m_Buffer.size() + size <= kBufferSize)
    {
        m_Buffer.append(bytes, size);
        return true;
    }
    if (!m_Buffer.empty())
    {
        if (!WriteToDisk(m_Buffer.data(), m_Buffer.size(), FileStep::Write))
            return false;
        m_Buffer.clear();
    }
    if (size <= kBufferSize)
    {
        m_Buffer.assign(bytes, size);
        return true;
    }
    return WriteToDisk(bytes, size, FileStep::Write);
}

bool AtomicFile::WriteToDisk(const char* data, size_t size, FileStep step)
{
    size_t written = 0;
    while (written < size)
    {
        const ssize_t count = ::write(m_Descriptor, data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Fail(step, count < 0 ? errno : ENOSPC);
        written += static_cast<size_t>(count);
    }
    return true;
}

bool AtomicFile::FinishTemporary()
{
    if (m_Error.Failed())
        return false;
    if (!IsOpen())
        return Fail(FileStep::Publish, EBADF);
    if (!m_Buffer.empty() && !WriteToDisk(m_Buffer.data(), m_Buffer.size(), FileStep::Flush))
        return false;
    m_Buffer.clear();
    if (m_Sync && ::fsync(m_Descriptor) != 0)
        return Fail(FileStep::Sync, errno);
    const int closeError = CloseDescriptor(m_Descriptor);
    m_Descriptor = -1;
    if (closeError != 0)
        return Fail(FileStep::Close, closeError);
    return true;
}

bool AtomicFile::Commit()
{
    if (!FinishTemporary())
        return false;
    if (::rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0)
        return Fail(FileStep::Publish, errno);
    m_TemporaryPath.clear();
    return SyncFolder();
}

Published AtomicFile::CommitIfAbsent()
{
    if (!FinishTemporary())
        return Published::Failed;
    const int linked = ::link(m_TemporaryPath.c_str(), m_Path.c_str());
    const int linkError = errno;
    ::unlink(m_TemporaryPath.c_str());
    m_TemporaryPath.clear();
    if (linked != 0)
    {
        if (linkError == EEXIST)
            return Published::AlreadyThere;
        Fail(FileStep::Publish, linkError);
        return Published::Failed;
    }
    return SyncFolder() ? Published::Yes : Published::Failed;
}

bool AtomicFile::SyncFolder()
{
    if (!m_Sync)
        return true;
    FileError error;
    return files::SyncFolderOf(m_Path, error) || Fail(error.step, error.error);
}

void AtomicFile::Discard()
{
    if (m_Descriptor >= 0)
    {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    if (!m_TemporaryPath.empty())
    {
        ::unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
    }
    m_Buffer.clear();
}

bool AtomicFile::Fail(FileStep step, int error)
{
    if (!m_Error.Failed())
        m_Error = FileError{step, error};
    // Nothing of a failed write is kept; the path keeps its old file.
    Discard();
    return false;
}

bool ReplaceFile(const std::string& path, const void* bytes, size_t size, FileError& error,
                 const AtomicFileOptions& options)
{
    AtomicFile file;
    const bool replaced = file.Open(path, options) && file.Write(bytes, size) && file.Commit();
    error = file.Error();
    return replaced;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, FileError& error, const AtomicFileOptions& options)
{
    return ReplaceFile(path, bytes.data(), bytes.size(), error, options);
}

bool SyncFolderOf(const std::string& path, FileError& error)
{
    const std::string folder = FolderOf(path);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = FileError{FileStep::SyncFolder, errno};
        return false;
    }
    const int syncError = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    if (syncError != 0)
        error = FileError{FileStep::SyncFolder, syncError};
    return syncError == 0;
}

Published PublishFile(const std::string& path, const void* bytes, size_t size, FileError& error,
                      const AtomicFileOptions& options)
{
    AtomicFile file;
    Published published = Published::Failed;
    if (file.Open(path, options) && file.Write(bytes, size))
        published = file.CommitIfAbsent();
    error = file.Error();
    return published;
}
}  // namespace files
