/*
 * Reads and writes through stdio while tracking the stream's position, so that consecutive
 * accesses at explicit offsets need no seek. A position of -1 means unknown and forces a seek on
 * the next such access. The last kind of access is remembered as well, because stdio requires a
 * seek when switching between reading and writing.
 */
#include "Runtime/Files/File.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Files/WorkingDirectory.h"

namespace
{
// Indexed by the open mode, so the order must match the permission constants.
const char* const kFileModeStrings[] = {"rb", "wb", "r+b", "ab"};
// Retries after the first attempt: at most five attempts and 4 * 0.2 = 0.8 seconds of waiting.
const int kOpenRetryCount = 4;
const double kOpenRetryWaitSeconds = 0.2;

void DefaultRetrySleep(double seconds)
{
    Thread::Sleep(seconds);
}

FileRetrySleepFunction gRetrySleep = DefaultRetrySleep;
}

void SetFileRetrySleepFunction(FileRetrySleepFunction sleep)
{
    gRetrySleep = sleep != nullptr ? sleep : DefaultRetrySleep;
}

FILE* OpenStdioFile(const std::string& path, int mode)
{
    if (mode < kReadPermission || mode > kAppendPermission)
        return nullptr;
    return std::fopen(MakeAbsolutePath(path).c_str(), kFileModeStrings[mode]);
}

bool File::Open(const std::string& path, int mode, int flags)
{
    Close();
    m_Path = path;

    int triesLeft = (flags & kRetryOnOpenFail) ? kOpenRetryCount : 0;
    m_Stream = OpenStdioFile(path, mode);
    m_Position = 0;
    m_LastAccess = kNoAccess;
    while (m_Stream == nullptr && triesLeft > 0)
    {
        gRetrySleep(kOpenRetryWaitSeconds);
        m_Stream = OpenStdioFile(path, mode);
        m_Position = 0;
        --triesLeft;
    }

    if (m_Stream != nullptr)
    {
        // An appending stream need not stand at 0, so its position is asked for.
        if (mode == kAppendPermission)
            m_Position = ftello(m_Stream);
        return true;
    }

    if (!(flags & kSilentReturnOnOpenFail))
        ErrorString("Failed to open file at path: " + path);
    return false;
}

bool File::Close()
{
    if (m_Stream != nullptr)
    {
        // fclose flushes buffered data, so a late write error may show only here; it is logged,
        // and the stream is gone either way.
        if (std::fclose(m_Stream) != 0)
            ErrorString("Closing file " + m_Path);
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

bool File::Write(const void* data, size_t size)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    // stdio needs a seek between a read and a write, even when the position is unknown.
    if (m_LastAccess == kReadAccess)
        fseeko(m_Stream, m_Position >= 0 ? m_Position : 0, m_Position >= 0 ? SEEK_SET : SEEK_CUR);
    m_LastAccess = kWriteAccess;
    if (size != 0 && std::fwrite(data, 1, size, m_Stream) != size)
    {
        // Part of the data may have reached the stream: where it stands is unknown.
        m_Position = -1;
        return false;
    }
    // An unknown position stays unknown after a successful write.
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(size);
    return true;
}

bool File::SeekTo(int64_t offset)
{
    // After reading 100 bytes at offset 0, an access of the same kind at 100 returns here without
    // a seek.
    if (offset == m_Position)
        return true;
    if (offset < 0 || fseeko(m_Stream, offset, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = offset;
    return true;
}

bool File::PrepareAccess(int64_t offset, LastAccess access)
{
    // Forgetting the position makes SeekTo really seek. Otherwise a read at 100 right after a
    // write that ended at 100 would skip the seek stdio needs.
    if (m_LastAccess != kNoAccess && m_LastAccess != access)
        m_Position = -1;
    m_LastAccess = access;
    return SeekTo(offset);
}

bool File::WriteAt(int64_t offset, const void* data, size_t size)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!PrepareAccess(offset, kWriteAccess))
        return false;
    if (size != 0 && std::fwrite(data, 1, size, m_Stream) != size)
    {
        // Some of the bytes may have been written, so the position can no longer be trusted.
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(size);
    return true;
}

size_t File::Read(int64_t offset, void* buffer, size_t size)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!PrepareAccess(offset, kReadAccess))
        return 0;
    size_t count = std::fread(buffer, 1, size, m_Stream);
    // A short count without an error is the end of the file: from a 10-byte file, 100 bytes asked
    // at offset 4 give 6 and leave the position at 10.
    if (count == size || !std::ferror(m_Stream))
    {
        m_Position += static_cast<int64_t>(count);
        return count;
    }
    // The error flag stays set until cleared and would make a later short read at the end of the
    // file look like a failure.
    std::clearerr(m_Stream);
    m_Position = -1;
    return 0;
}
