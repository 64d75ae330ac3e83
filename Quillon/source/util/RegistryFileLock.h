#pragma once
// Keeps other processes away from the registry file: an exclusive lock on
// "quillon.registry.lock" in the application-data folder, held by the
// outermost accessor from its load to its last write, so that one process's
// load-modify-write never interleaves with another's and no value is lost.
// The lock file itself stays empty; threads of one process are kept apart by
// the registry's own mutex first.

#include <string>

#include "Platform/Files/FileLock.h"

namespace util {

class RegistryFileLock
{
public:
    static const char* const FileName;  // "quillon.registry.lock"

    RegistryFileLock() = default;
    RegistryFileLock(const RegistryFileLock&) = delete;
    RegistryFileLock& operator=(const RegistryFileLock&) = delete;

    // Waits until the lock is held; false with the reason when the lock file
    // cannot be opened or locked.
    bool acquire(std::string& problem);
    void release();

private:
    files::FileLock m_lock;
};

}
