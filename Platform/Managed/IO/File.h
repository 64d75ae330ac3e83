#pragma once
// System.IO.File and System.IO.Directory. Failures throw the script-level I/O exceptions:
// FileNotFoundException, DirectoryNotFoundException, or IOException with the system's reason.
// Whole-file writes go to a temporary file beside the target that is renamed over it, so a
// crash leaves the old file or the new one, never a part.
#include "Platform/Files/FileLock.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class File final : public Object {
    MANAGED_CLASS(File, Object)
public:
    static bool Exists(const Ref<String>& path);  // false for null, directories and bad paths
    static Ref<ByteArray> ReadAllBytes(const Ref<String>& path);
    // Decodes by the byte-order mark (UTF-8 or UTF-16), UTF-8 without one.
    static Ref<String> ReadAllText(const Ref<String>& path);
    static Ref<Array<Ref<String>>> ReadAllLines(const Ref<String>& path);
    static void WriteAllBytes(const Ref<String>& path, const Ref<ByteArray>& bytes);
    // UTF-8 without a mark; a lone surrogate is written as U+FFFD.
    static void WriteAllText(const Ref<String>& path, const Ref<String>& text);
    static void AppendAllText(const Ref<String>& path, const Ref<String>& text);
    static void Delete(const Ref<String>& path);  // nothing happens when the file does not exist
    static void Copy(const Ref<String>& source, const Ref<String>& destination, bool overwrite = false);
    // IOException when the destination exists. The folders' names are synced after the move.
    static void Move(const Ref<String>& source, const Ref<String>& destination);
    // Puts the source in the destination's place and keeps the destination's old content as the
    // backup (none when the backup is null); the source name is gone afterwards. The source is
    // synced first, the backup is a second name of the old file made before the rename, and the
    // folder is synced last, so a crash at any point leaves the old or the new file whole at the
    // destination. FileNotFoundException when the source or the destination is missing.
    static void Replace(const Ref<String>& source, const Ref<String>& destination, const Ref<String>& backup);
};

// System.IO.FileInfo: what a path names, asked when read (nothing is cached).
class FileInfo final : public Object {
    MANAGED_CLASS(FileInfo, Object)
public:
    FileInfo() = default;
    explicit FileInfo(const Ref<String>& path);  // ArgumentNullException, ArgumentException as File's calls

    bool get_Exists();              // a regular file (not a directory)
    int64_t get_Length();           // FileNotFoundException when there is no such file
    Ref<String> get_FullName() { return m_Path; }

    Ref<String> m_Path;
};

class Directory final : public Object {
    MANAGED_CLASS(Directory, Object)
public:
    static bool Exists(const Ref<String>& path);
    static void CreateDirectory(const Ref<String>& path);  // with every missing parent
    static void Delete(const Ref<String>& path, bool recursive = false);
    // Full paths, sorted by name. The pattern matches names with '*' and '?'.
    static Ref<Array<Ref<String>>> GetFiles(const Ref<String>& path, const Ref<String>& searchPattern = {});
    static Ref<Array<Ref<String>>> GetDirectories(const Ref<String>& path, const Ref<String>& searchPattern = {});
};

// The C++ side of a lock between processes: an exclusive lock on the lock file at `path` (made,
// empty, when missing), waited for at construction for the store wait (files::FileLock) and held
// until the object goes, so that one process's read-merge-write of a file never interleaves with
// another's. Throws the script-level I/O exceptions when the lock file cannot be opened, or
// IOException when another process holds the lock past the wait.
class FileLock {
public:
    explicit FileLock(const Ref<String>& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    files::FileLock m_Lock;
};

// The C++ side of a whole-file write: `bytes` lands at `path` by temporary file and rename.
// Throws the script-level I/O exceptions.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace managed
