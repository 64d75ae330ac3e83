#pragma once
// An exclusive lock between processes on a name below the application-data
// folder: a lock file of that name, locked while the object holds it, so that
// one process's check-and-create or read-modify-write never interleaves with
// another's. The lock file itself stays empty. Threads of one process take
// their own mutex first: the lock is held per open file, not per thread.

#include <string>

#include "Platform/Files/FileLock.h"

namespace io {

class AppDataFileLock
{
public:
    // Waits for the lock up to the store wait (files::FileLock); throws
    // io::IOException when the lock file cannot be opened or another process
    // holds the lock past the wait.
    explicit AppDataFileLock(const std::string& name);
    ~AppDataFileLock();
    AppDataFileLock(const AppDataFileLock&) = delete;
    AppDataFileLock& operator=(const AppDataFileLock&) = delete;

private:
    files::FileLock m_lock;
};

}
