#pragma once
// The "__lock" file of a download in progress. It holds an exclusive advisory
// lock while open, which is what makes the folder count as in use, so that the
// clean-up of another run leaves a running download alone.

#include <string>

class DownloadLockFile
{
public:
    DownloadLockFile() = default;
    ~DownloadLockFile() { Close(); }
    DownloadLockFile(const DownloadLockFile&) = delete;
    DownloadLockFile& operator=(const DownloadLockFile&) = delete;

    // Creates (or empties) the file and locks it.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_Descriptor >= 0; }

private:
    int m_Descriptor = -1;
};
