#include "Runtime/DownloadCache/DownloadLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Runtime/Files/WorkingDirectory.h"

bool DownloadLockFile::Open(const std::string& path)
{
    Close();
    int descriptor = open(MakeAbsolutePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        close(descriptor);
        return false;
    }
    m_Descriptor = descriptor;
    return true;
}

void DownloadLockFile::Close()
{
    if (m_Descriptor < 0)
        return;
    flock(m_Descriptor, LOCK_UN);
    close(m_Descriptor);
    m_Descriptor = -1;
}
