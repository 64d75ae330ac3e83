/*
 * Carries out script-level file and folder calls with POSIX calls and the platform's file helpers.
 * Most calls first turn the script string into a native path with NativePath, which raises the
 * argument exceptions, and then hand a failure's errno to ThrowIOError, which picks the script
 * exception. Whole-file writes and copies meet in WriteFileAtomically, while moves and replaces
 * report the step that failed so that ThrowMoveError can name the right path. No state is kept
 * between calls: each asks the file system afresh.
 */
#include "Platform/Managed/IO/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/MoveFile.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER(managed::File, ::managed::kCorlibImageName, "System.IO", "File")
{
    // Abstract and sealed together is how .NET metadata describes a static class.
    builder.Abstract().Sealed();
    MANAGED_METHOD(Exists);
    MANAGED_METHOD(ReadAllBytes);
    MANAGED_METHOD(ReadAllText);
    MANAGED_METHOD(ReadAllLines);
    MANAGED_METHOD(WriteAllBytes);
    MANAGED_METHOD(WriteAllText);
    MANAGED_METHOD(AppendAllText);
    MANAGED_METHOD(Delete);
    MANAGED_METHOD(Copy);
    MANAGED_METHOD(Move);
    MANAGED_METHOD(Replace);
}

MANAGED_REGISTER(managed::FileInfo, ::managed::kCorlibImageName, "System.IO", "FileInfo")
{
    builder.Sealed();
    MANAGED_FIELD(m_Path).Private();
    MANAGED_METHOD(get_Exists);
    MANAGED_METHOD(get_Length);
    MANAGED_METHOD(get_FullName);
}

MANAGED_REGISTER(managed::Directory, ::managed::kCorlibImageName, "System.IO", "Directory")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Exists);
    MANAGED_METHOD(CreateDirectory);
    MANAGED_METHOD(Delete);
    MANAGED_METHOD(GetFiles);
    MANAGED_METHOD(GetDirectories);
}

namespace managed {

namespace {
// Rejects an embedded null character because the system calls take C strings: "a\0b" would
// otherwise act on "a". The name argument serves the null message only, so that a call with two
// paths can say which one was missing.
std::string NativePath(const Ref<String>& path, const char* name = "path") {
    if (path.IsNull()) Throw<ArgumentNullException>(std::string("Value cannot be null.\nParameter name: ") + name);
    if (path->get_Length() == 0) Throw<ArgumentException>("Empty path name is not legal.");
    if (path->View().find(u'\0') != std::u16string_view::npos) Throw<ArgumentException>("Illegal characters in path.");
    return path->ToUtf8();
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined gives false, whatever the reason.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for whatever exists and is not a directory, so a pipe or a device passes too.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Works on the text alone: "save.dat" gives ".", "/save.dat" gives "/", and "/a/b.txt" gives "/a".
std::string ParentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The script-level exception for a failed call on `path` (errno holds the reason).
[[noreturn]] void ThrowIOError(const std::string& path, int error, bool forFile = true) {
    if (error == ENOENT || error == ENOTDIR) {
        // With "/a/b.txt" missing, an existing "/a" means the file is at fault and a missing "/a"
        // means the folder is. Callers working on a folder pass forFile as false and go straight
        // to the directory exception.
        if (forFile && IsDirectory(ParentOf(path))) Throw<FileNotFoundException>("Could not find file '" + path + "'.");
        Throw<DirectoryNotFoundException>("Could not find a part of the path '" + path + "'.");
    }
    if (error == EACCES || error == EPERM) Throw<IOException>("Access to the path '" + path + "' is denied.");
    if (error == EISDIR) Throw<IOException>("The path '" + path + "' is a directory.");
    Throw<IOException>(std::string(std::strerror(error)) + " : '" + path + "'");
}

// Owns one descriptor and closes it when the scope ends, also when an exception leaves it. It
// cannot be copied, as two owners would close the same number twice. A negative value, from a
// failed open, is held but not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { if (m_Fd >= 0) ::close(m_Fd); }
    int Get() const { return m_Fd; }
    int Release() { int fd = m_Fd; m_Fd = -1; return fd; }

private:
    int m_Fd;
};

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    // One write may take only part of the bytes, so the loop drops what was taken and goes on with
    // the rest. An interrupted call is repeated; a result of zero is turned into EIO, or the loop
    // could spin without progress.
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) ThrowIOError(path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string ReadWhole(const std::string& path) {
    // Opening a directory for reading succeeds on POSIX systems and only the read fails, so it is
    // refused here, with the access-denied message.
    if (IsDirectory(path)) ThrowIOError(path, EACCES);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) ThrowIOError(path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) ThrowIOError(path, errno);
    if (info.st_size > INT32_MAX) Throw<IOException>("The file '" + path + "' is too long; it must be under 2 GB.");
    std::string bytes;
    // The reported size is only a hint for the reservation; the loop below reads until the system
    // reports the end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) ThrowIOError(path, errno);
        if (count == 0) break;
        // Checked again on each chunk, because a file can grow after fstat, and a pipe or device
        // has no useful size to check beforehand.
        if (bytes.size() + static_cast<std::size_t>(count) > INT32_MAX) Throw<IOException>("The file '" + path + "' is too long; it must be under 2 GB.");
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

// Does a single read, repeated only when a signal interrupts it. It may return fewer bytes than
// asked for, and 0 means the end of the file, so callers loop.
ssize_t ReadSome(int fd, unsigned char* into, std::size_t count, const std::string& path) {
    for (;;) {
        ssize_t read = ::read(fd, into, count);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) ThrowIOError(path, errno);
        return read;
    }
}

// A regular file reads straight into the array of the size it has: no buffer on the side and no
// copy. One whose size changes while it is read, or that is no regular file, reads the general way.
Ref<ByteArray> ReadWholeIntoArray(const std::string& path) {
    if (IsDirectory(path)) ThrowIOError(path, EACCES);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) ThrowIOError(path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) ThrowIOError(path, errno);
    // A size beyond what an int32 array length can hold also goes to ReadWhole, which throws the
    // too-long exception.
    if (!S_ISREG(info.st_mode) || info.st_size > INT32_MAX) return NewByteArray(ReadWhole(path));
    const auto size = static_cast<std::size_t>(info.st_size);
    // Unfilled: the read writes every byte, and a short read falls back below.
    Ref<ByteArray> bytes = ByteArray::NewUnfilled(static_cast<int32_t>(size));
    std::size_t done = 0;
    while (done < size) {
        ssize_t count = ReadSome(file.Get(), bytes->Data() + done, size - done, path);
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    // Asks for one byte past the expected end. If 10 bytes were expected and read, a result of 0
    // confirms the size, while an 11th byte means the file grew. In that case, or when the loop
    // above ended early, the array is dropped and the file is read again from its start.
    unsigned char probe = 0;
    if (done == size && ReadSome(file.Get(), &probe, 1, path) == 0) return bytes;
    return NewByteArray(ReadWhole(path));
}

// Holds the whole source in memory, so ReadWhole's size limit applies to copies as well. Only the
// contents are carried over; the source's permissions are not looked at.
void CopyContents(const std::string& source, const std::string& destination) {
    std::string bytes = ReadWhole(source);
    WriteFileAtomically(destination, bytes);
}

// The whole name must match, and case counts. On a mismatch the last star takes in one more
// character and matching resumes after it. For "a.tx.txt" against "*.txt", the first ".tx"
// matches, index 4 of the name fails against the final "t", and the search restarts at index 2
// until the second ".txt" fits.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with backtracking to the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) { ++n; ++p; }
        else if (p < pattern.size() && pattern[p] == '*') { starP = p++; starN = n; }
        else if (starP != std::string_view::npos) { p = starP + 1; n = ++starN; }
        else return false;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the name is used up only stars may be left over: "a" matches "a*" but not "a?".
    return p == pattern.size();
}

// Serves both listings; the flag picks folders or everything else. The folder's path is put before
// each name as it was given, so a relative path gives relative results. A null pattern lists all
// names.
Ref<Array<Ref<String>>> ListEntries(const Ref<String>& path, const Ref<String>& searchPattern, bool directories) {
    std::string directory = NativePath(path);
    std::string pattern = searchPattern.IsNull() ? "*" : searchPattern->ToUtf8();
    DIR* stream = ::opendir(directory.c_str());
    if (stream == nullptr) ThrowIOError(directory, errno, false);
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchesPattern(name, pattern)) continue;
        // A path already ending in a slash gets no second one: "/" and "tmp" give "/tmp".
        std::string full = directory + (directory.back() == '/' ? "" : "/") + std::string(name);
        // The test follows links, so a link to a folder is listed with the folders, and a link
        // whose target is gone is listed with the files.
        if (IsDirectory(full) == directories) names.push_back(std::move(full));
    }
    ::closedir(stream);
    // readdir promises no order. The sort compares bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    Ref<Array<Ref<String>>> result = Array<Ref<String>>::New(static_cast<int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) result->Data()[i] = String::FromUtf8(names[i]);
    return result;
}

// The script-level exception for a failed move or replace: the path the failed step was on.
[[noreturn]] void ThrowMoveError(const files::FileError& error, const std::string& source,
                                 const std::string& destination, const std::string& backup) {
    switch (error.step) {
    case files::FileStep::Open:
    case files::FileStep::Sync: ThrowIOError(source, error.error);
    case files::FileStep::Backup: ThrowIOError(backup, error.error);
    // The path blamed here is a folder, hence the false: a missing one gives the directory
    // exception.
    case files::FileStep::SyncFolder: ThrowIOError(ParentOf(destination), error.error, false);
    default: ThrowIOError(destination, error.error);
    }
}
}  // namespace

// Replaces or creates the file as one step. A folder in the target's place is refused before
// anything is written, and a failure at any step of the helper is reported against the target
// path.
void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (IsDirectory(path)) ThrowIOError(path, EISDIR);
    files::AtomicFileOptions options;
    options.mode = 0644;
    files::FileError error;
    if (!files::ReplaceFile(path, bytes.data(), bytes.size(), error, options)) ThrowIOError(path, error.error);
}

bool File::Exists(const Ref<String>& path) {
    // Tests by hand what NativePath would throw for, since a question about existence answers
    // false for a bad path.
    if (path.IsNull() || path->get_Length() == 0 || path->View().find(u'\0') != std::u16string_view::npos) return false;
    return IsRegularFile(path->ToUtf8());
}

Ref<ByteArray> File::ReadAllBytes(const Ref<String>& path) { return ReadWholeIntoArray(NativePath(path)); }

Ref<String> File::ReadAllText(const Ref<String>& path) { return String::New(Encoding::DetectAndDecode(ReadWhole(NativePath(path)))); }

// A line ends at "\r\n", "\r" or "\n", and an ending at the very end of the text adds no empty
// line: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives three lines. The collected views point
// into the decoded text, which must stay unchanged until the strings are made.
Ref<Array<Ref<String>>> File::ReadAllLines(const Ref<String>& path) {
    std::u16string text = Encoding::DetectAndDecode(ReadWhole(NativePath(path)));
    std::vector<std::u16string_view> lines;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(u"\r\n");
        lines.push_back(rest.substr(0, end));
        if (end == std::u16string_view::npos) break;
        // compare cuts its range at the end of the text, so a lone "\r" as the last character is
        // handled as a one-character ending.
        std::size_t skip = rest.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        rest.remove_prefix(end + skip);
    }
    Ref<Array<Ref<String>>> result = Array<Ref<String>>::New(static_cast<int32_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) result->Data()[i] = String::New(lines[i]);
    return result;
}

void File::WriteAllBytes(const Ref<String>& path, const Ref<ByteArray>& bytes) {
    std::string target = NativePath(path);
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: bytes");
    WriteFileAtomically(target, BytesOf(bytes));
}

void File::WriteAllText(const Ref<String>& path, const Ref<String>& text) {
    std::string target = NativePath(path);
    // Null text still writes the file, leaving it empty.
    WriteFileAtomically(target, text.IsNull() ? std::string() : Utf16ToUtf8Replacing(text->View()));
}

void File::AppendAllText(const Ref<String>& path, const Ref<String>& text) {
    std::string target = NativePath(path);
    // Adds to the file in place, not through a temporary file, so a failure midway can leave part
    // of the text. O_APPEND puts each write at the current end. The file is opened before the text
    // is looked at, so null text still creates a missing file.
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (file.Get() < 0) ThrowIOError(target, errno);
    if (!text.IsNull()) WriteAll(file.Get(), Utf16ToUtf8Replacing(text->View()), target);
}

void File::Delete(const Ref<String>& path) {
    std::string target = NativePath(path);
    // unlink reports a directory with different codes on different systems; testing first gives
    // one message.
    if (IsDirectory(target)) ThrowIOError(target, EACCES);
    if (::unlink(target.c_str()) == 0) return;
    // Saved at once, because the stat in the checks below can overwrite errno.
    int error = errno;
    if (error != ENOENT) ThrowIOError(target, error);
    // A missing file is accepted only when its folder exists: deleting "/a/b.txt" without "/a"
    // throws the directory exception.
    if (!IsDirectory(ParentOf(target))) ThrowIOError(target, ENOENT, false);
}

void File::Copy(const Ref<String>& source, const Ref<String>& destination, bool overwrite) {
    std::string from = NativePath(source, "sourceFileName");
    std::string to = NativePath(destination, "destFileName");
    // A folder given as the source also ends here and is reported as a missing file.
    if (!IsRegularFile(from)) ThrowIOError(from, ENOENT);
    if (!overwrite && IsRegularFile(to)) Throw<IOException>("The file '" + to + "' already exists.");
    CopyContents(from, to);
}

void File::Move(const Ref<String>& source, const Ref<String>& destination) {
    std::string from = NativePath(source, "sourceFileName");
    std::string to = NativePath(destination, "destFileName");
    if (!IsRegularFile(from)) ThrowIOError(from, ENOENT);
    const char* const exists = "Cannot create a file when that file already exists.";
    if (IsRegularFile(to) || IsDirectory(to)) Throw<IOException>(exists);
    files::FileError error;
    if (files::MoveFile(from, to, error)) return;
    // The destination can appear between the check above and the move. The publish step then
    // reports EEXIST, and the caller gets the same message as from the check.
    if (error.step == files::FileStep::Publish && error.error == EEXIST) Throw<IOException>(exists);
    ThrowMoveError(error, from, to, std::string());
}

FileLock::FileLock(const Ref<String>& path) {
    std::string target = NativePath(path);
    if (m_Lock.Acquire(target)) return;
    // Only a lock step that ended with EWOULDBLOCK means another holder; other failures keep the
    // system's own reason.
    if (m_Lock.Error().step == files::FileStep::Lock && m_Lock.Error().error == EWOULDBLOCK)
        Throw<IOException>("The process cannot access the file '" + target + "' because another process holds its lock.");
    ThrowIOError(target, m_Lock.Error().error);
}

FileLock::~FileLock() = default;

void File::Replace(const Ref<String>& source, const Ref<String>& destination, const Ref<String>& backup) {
    std::string from = NativePath(source, "sourceFileName");
    std::string to = NativePath(destination, "destinationFileName");
    if (!IsRegularFile(from)) ThrowIOError(from, ENOENT);
    // Both names are checked before anything changes, so the exception names the one that is
    // missing.
    if (!IsRegularFile(to)) ThrowIOError(to, ENOENT);
    // An empty string tells the helper that no backup is wanted.
    const std::string kept = backup.IsNull() ? std::string() : NativePath(backup, "destinationBackupFileName");
    files::FileError error;
    if (!files::PutFileInPlace(from, to, kept, error)) ThrowMoveError(error, from, to, kept);
}

FileInfo::FileInfo(const Ref<String>& path) {
    // Called for its exceptions alone, so a bad path fails at construction and not at the first
    // query.
    NativePath(path);
    m_Path = path;
}

bool FileInfo::get_Exists() { return File::Exists(m_Path); }

int64_t FileInfo::get_Length() {
    // A default-constructed object has no path yet, so this throws the null-argument exception,
    // whereas get_Exists answers false.
    std::string target = NativePath(m_Path);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) ThrowIOError(target, errno);
    if (S_ISDIR(info.st_mode)) ThrowIOError(target, ENOENT);
    return static_cast<int64_t>(info.st_size);
}

bool Directory::Exists(const Ref<String>& path) {
    if (path.IsNull() || path->get_Length() == 0 || path->View().find(u'\0') != std::u16string_view::npos) return false;
    return IsDirectory(path->ToUtf8());
}

void Directory::CreateDirectory(const Ref<String>& path) {
    std::string target = NativePath(path);
    std::error_code error;
    std::filesystem::create_directories(target, error);
    // An error is ignored when the folder is there after all, for instance because another process
    // made it meanwhile.
    if (error && !IsDirectory(target)) ThrowIOError(target, error.value(), false);
    if (!IsDirectory(target)) Throw<IOException>("Cannot create '" + target + "' because a file with the same name already exists.");
}

void Directory::Delete(const Ref<String>& path, bool recursive) {
    std::string target = NativePath(path);
    if (!IsDirectory(target)) ThrowIOError(target, ENOENT, false);
    std::error_code error;
    if (recursive) std::filesystem::remove_all(target, error);
    else if (::rmdir(target.c_str()) != 0) {
        // POSIX lets rmdir report a non-empty folder with either code.
        if (errno == ENOTEMPTY || errno == EEXIST) Throw<IOException>("The directory is not empty : '" + target + "'");
        ThrowIOError(target, errno, false);
    }
    // Only the recursive branch sets this error; the rmdir branch has thrown already if it failed.
    if (error) ThrowIOError(target, error.value(), false);
}

Ref<Array<Ref<String>>> Directory::GetFiles(const Ref<String>& path, const Ref<String>& searchPattern) {
    return ListEntries(path, searchPattern, false);
}

Ref<Array<Ref<String>>> Directory::GetDirectories(const Ref<String>& path, const Ref<String>& searchPattern) {
    return ListEntries(path, searchPattern, true);
}

}  // namespace managed
