#pragma once
// The "__lock" file of a download in progress. It holds an exclusive advisory
// lock while open, which is what makes the folder count as in use, so that the
// clean-up of another run leaves a running download alone.

#include <string>

#include "Platform/Files/FileLock.h"

class DownloadLockFile
{
public:
    DownloadLockFile() = default;
    DownloadLockFile(const DownloadLockFile&) = delete;
    DownloadLockFile& operator=(const DownloadLockFile&) = delete;

    // Creates the file (empty) when missing and locks it; false when another holds it.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_Lock.IsHeld(); }

private:
    files::FileLock m_Lock;
};
