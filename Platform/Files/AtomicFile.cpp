#include "Platform/Files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/FileNames.h"
#include "Platform/Files/ReplaceKeepingBackup.h"

namespace files
{
namespace
{
// Writes that fill this much are passed to the disk; larger ones go straight through.
constexpr size_t kBufferSize = 64 * 1024;

int CloseDescriptor(int descriptor)
{
    // Linux releases the descriptor even when close fails; retrying could close another file.
    return ::close(descriptor) == 0 ? 0 : errno;
}

bool NamesThisFile(const std::string& path, int descriptor)
{
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// The lock tells a live writer's temporary file from a dead one's. A cleaner may have locked (and
// be removing) the file between its creation and this lock: the name is then given up. A file
// system without locks leaves the file unlocked, and its cleaners leave it alone.
bool HoldTemporary(const std::string& path, int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return NamesThisFile(path, descriptor);
}
}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, const AtomicFileOptions& options)
{
    Discard();
    m_Path = path;
    m_Error = FileError();
    m_Buffer.clear();
    m_Options = options;
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        m_TemporaryPath = TemporaryNameOf(path, options.temporaryEnding);
        m_Descriptor = ::open(m_TemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode);
        if (m_Descriptor < 0)
        {
            error = errno;
            if (error != EEXIST)
                break;
            continue;
        }
        if (HoldTemporary(m_TemporaryPath, m_Descriptor))
            return true;
        // The name is the cleaner's now; it removes the file.
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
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
    if (m_Options.sync && ::fsync(m_Descriptor) != 0)
        return Fail(FileStep::Sync, errno);
    // A second descriptor of the same open file keeps its lock; the close still reports what the
    // file system reports at a close.
    m_LockHolder = ::fcntl(m_Descriptor, F_DUPFD_CLOEXEC, 0);
    const int closeError = CloseDescriptor(m_Descriptor);
    m_Descriptor = -1;
    if (closeError != 0)
        return Fail(FileStep::Close, closeError);
    return true;
}

bool AtomicFile::PutInPlace()
{
    if (::rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0)
        return Fail(FileStep::Publish, errno);
    m_TemporaryPath.clear();
    ReleaseTemporary();
    return true;
}

bool AtomicFile::Commit()
{
    return FinishTemporary() && PutInPlace() && SyncFolder(m_Path);
}

bool AtomicFile::CommitKeepingBackup(const std::string& backup)
{
    if (!FinishTemporary())
        return false;
    FileError error;
    const KeptBackup kept = KeepAsBackup(m_Path, backup, m_Options, error);
    if (kept == KeptBackup::Failed)
        return Fail(error.step, error.error);
    if (!PutInPlace() || !SyncFolder(m_Path))
        return false;
    // The backup's name is made durable with the new file's, or in its own folder.
    return kept != KeptBackup::Kept || FolderOf(backup) == FolderOf(m_Path) || SyncFolder(backup);
}

Published AtomicFile::CommitIfAbsent()
{
    if (!FinishTemporary())
        return Published::Failed;
    const int linked = ::link(m_TemporaryPath.c_str(), m_Path.c_str());
    const int linkError = errno;
    ::unlink(m_TemporaryPath.c_str());
    m_TemporaryPath.clear();
    ReleaseTemporary();
    if (linked != 0)
    {
        if (linkError == EEXIST)
            return Published::AlreadyThere;
        Fail(FileStep::Publish, linkError);
        return Published::Failed;
    }
    return SyncFolder(m_Path) ? Published::Yes : Published::Failed;
}

bool AtomicFile::SyncFolder(const std::string& path)
{
    if (!m_Options.sync)
        return true;
    FileError error;
    return files::SyncFolderOf(path, error) || Fail(error.step, error.error);
}

void AtomicFile::ReleaseTemporary()
{
    if (m_Descriptor >= 0)
    {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    if (m_LockHolder >= 0)
    {
        ::close(m_LockHolder);
        m_LockHolder = -1;
    }
}

void AtomicFile::Discard()
{
    // The name goes while the lock is still held, so no cleaner meets it half removed.
    if (!m_TemporaryPath.empty())
    {
        ::unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
    }
    ReleaseTemporary();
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
