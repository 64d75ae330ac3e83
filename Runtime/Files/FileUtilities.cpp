/*
 * Reads, writes and tests files named by path. The readers open a stdio stream with OpenStdioFile,
 * take its length with MeasureAndRewind, which leaves the stream at its start for the read, and
 * close it on success and failure alike. Writing goes through File, or through files::ReplaceFile
 * when the old contents must survive a failure. The existence tests ask stat and open nothing.
 */
#include "Runtime/Files/FileUtilities.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "Runtime/Files/File.h"
#include "Runtime/Files/WorkingDirectory.h"

namespace
{
// Length of an open stream, leaving it at its start; -1 when unknown.
int64_t MeasureAndRewind(FILE* stream)
{
    // A folder opens for reading but reports a nonsense length.
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode))
        return -1;
    if (fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    int64_t length = ftello(stream);
    // Without this second seek a caller's fread would begin at the end and get nothing.
    if (fseeko(stream, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

bool StatAbsolute(const std::string& path, struct stat& info)
{
    return stat(MakeAbsolutePath(path).c_str(), &info) == 0;
}
}

int64_t GetFileLength(const std::string& path)
{
    FILE* stream = OpenStdioFile(path, kReadPermission);
    if (stream == nullptr)
        return 0;
    int64_t length = MeasureAndRewind(stream);
    std::fclose(stream);
    // A folder or an unmeasurable stream gives 0 too, so the caller cannot tell it from an empty
    // file.
    return length < 0 ? 0 : length;
}

bool ReadFilePrefix(const std::string& path, void* buffer, size_t size)
{
    FILE* stream = OpenStdioFile(path, kReadPermission);
    if (stream == nullptr)
        return false;
    int64_t length = MeasureAndRewind(stream);
    // The length is checked first, so a 3-byte file asked for 4 bytes fails with the buffer
    // untouched. A size of 0 needs no buffer, but the file must still open and have a length.
    bool ok = length >= 0 && static_cast<uint64_t>(length) >= size &&
              (size == 0 || std::fread(buffer, 1, size, stream) == size);
    std::fclose(stream);
    return ok;
}

bool ReadWholeFileToString(std::string& contents, const std::string& path)
{
    FILE* stream = OpenStdioFile(path, kReadPermission);
    if (stream == nullptr)
    {
        contents.clear();
        return false;
    }
    int64_t length = MeasureAndRewind(stream);
    if (length < 0)
    {
        std::fclose(stream);
        contents.clear();
        return false;
    }
    contents.resize(static_cast<size_t>(length));
    // An empty file succeeds without a read. A file that shrinks after it was measured gives a
    // short count and fails.
    bool ok = length == 0 || std::fread(contents.data(), 1, contents.size(), stream) == contents.size();
    std::fclose(stream);
    if (!ok)
        contents.clear();
    return ok;
}

bool WriteWholeFile(const void* data, size_t size, const std::string& path)
{
    File file;
    if (!file.Open(path, kWritePermission, kNormalBehavior))
        return false;
    bool ok = file.Write(data, size);
    file.Close();
    return ok;
}

bool ReplaceWholeFile(const void* data, size_t size, const std::string& path, const files::AtomicFileOptions& options)
{
    // Needed by the call but dropped afterwards: callers learn only success or failure.
    files::FileError error;
    return files::ReplaceFile(MakeAbsolutePath(path), data, size, error, options);
}

bool IsFileCreated(const std::string& path)
{
    struct stat info;
    return StatAbsolute(path, info) && S_ISREG(info.st_mode);
}

bool IsDirectoryCreated(const std::string& path)
{
    struct stat info;
    return StatAbsolute(path, info) && S_ISDIR(info.st_mode);
}

void ExcludeFromBackup(const std::string& path)
{
    const unsigned char one = 1;
    setxattr(path.c_str(), "user.com.apple.MobileBackup", &one, sizeof(one), 0);
}
