/*
 * Makes the path absolute and leaves the locking itself to files::FileLock.
 */
#include "Runtime/DownloadCache/DownloadLockFile.h"

#include "Runtime/Files/WorkingDirectory.h"

bool DownloadLockFile::Open(const std::string& path)
{
    return m_Lock.Acquire(MakeAbsolutePath(path), 0, 0644);
}

void DownloadLockFile::Close()
{
    m_Lock.Release();
}
