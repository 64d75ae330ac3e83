#pragma once
// What went wrong with a file: the step that failed and the system's error number.

#include <string>

namespace files
{
enum class FileStep
{
    None,
    Open,        // making the temporary file, or opening the lock file
    Write,
    Flush,       // writing what was buffered, at the end
    Sync,
    Close,
    Publish,     // the rename or link into place
    SyncFolder,  // making the new name durable
    Lock,        // EWOULDBLOCK when the wait timed out
    Backup,      // giving the replaced file its backup name
    SetAside,    // moving an unreadable file out of the way
};

struct FileError
{
    FileStep step = FileStep::None;
    int error = 0;

    bool Failed() const { return step != FileStep::None; }
    // "<what failed> <path>: <the system's reason>", e.g. "cannot write /a/b: No space left on device".
    std::string Describe(const std::string& path) const;
};

// Sets `error` to the step and the error number, and answers false: a call's failure in one line.
inline bool Fail(FileError& error, FileStep step, int number)
{
    error = FileError{step, number};
    return false;
}

// The system's text for an error number.
std::string SystemErrorText(int error);
}  // namespace files
