#pragma once
// An exclusive advisory lock on a whole file, between processes: one process's check-and-create or
// read-modify-write of a store never interleaves with another's. The lock file is made, empty, when
// missing and stays empty. The lock belongs to the open file, not to a thread: threads of one
// process take their own mutex first. A process that ends, even by a crash, releases its locks.

#include <string>
#include <sys/types.h>

#include "Platform/Files/FileError.h"

namespace files
{
class FileLock
{
public:
    static constexpr int kWaitForever = -1;
    // How long a store waits for its lock unless it says otherwise: past any sound write of
    // another process, short enough that a hung one fails a save instead of blocking every one.
    static constexpr int kStoreWait = 5000;

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to `timeoutMilliseconds` for the lock (0 tries once, kWaitForever waits as long as
    // it takes). On failure Error() holds the step: Open, or Lock with EWOULDBLOCK for a time-out.
    bool Acquire(const std::string& path, int timeoutMilliseconds = StoreWait(), mode_t mode = 0600);
    void Release();

    // kStoreWait, or what a test set in its place (a short bound against a lock it holds).
    static int StoreWait();
    static void SetStoreWait(int timeoutMilliseconds);

    bool IsHeld() const { return m_Descriptor >= 0; }
    const FileError& Error() const { return m_Error; }

    // True when another open file holds a lock on the file at `path`; the file is not made when it
    // is missing (false then).
    static bool IsLockedElsewhere(const std::string& path);

private:
    int m_Descriptor = -1;
    FileError m_Error;
};
}  // namespace files
