#pragma once
// The engine's file handle over a stdio stream: open with optional retries,
// positioned reads and writes that seek only when needed, and close.
// Relative paths are resolved against the working directory (WorkingDirectory.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum FileMode
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb"
    kReadWritePermission = 2, // "r+b"
    kAppendPermission = 3,    // "ab"
};

enum FileOpenFlags
{
    kNormalBehavior = 0,
    kSilentReturnOnOpenFail = 1, // no message when the open finally fails
    kRetryOnOpenFail = 2,        // up to four more tries, 0.2 seconds apart
};

// fopen of the absolute path with the mode's string; null for an invalid mode.
FILE* OpenStdioFile(const std::string& path, int mode);

class File
{
public:
    File() = default;
    // Does not close the stream: owners call Close first.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int mode, int flags = kNormalBehavior);
    bool Close();

    // Writes at the current stream position.
    bool Write(const void* data, size_t size);
    bool WriteAt(int64_t offset, const void* data, size_t size);
    // Returns the number of bytes read; fewer than size at the end of the file.
    size_t Read(int64_t offset, void* buffer, size_t size);

    bool IsOpen() const { return m_Stream != nullptr; }
    const std::string& GetPath() const { return m_Path; }
    // -1 when unknown (after a failed or short access); the next positioned access then seeks.
    int64_t GetPosition() const { return m_Position; }

private:
    enum LastAccess { kNoAccess, kReadAccess, kWriteAccess };
    bool SeekTo(int64_t offset);
    bool PrepareAccess(int64_t offset, LastAccess access);

    int64_t m_Position = 0;
    // stdio needs a seek between a read and a write on one stream.
    LastAccess m_LastAccess = kNoAccess;
    std::string m_Path;
    FILE* m_Stream = nullptr;
};

// Test seam: the wait between open retries (default: Thread::Sleep).
typedef void (*FileRetrySleepFunction)(double seconds);
void SetFileRetrySleepFunction(FileRetrySleepFunction sleep);
