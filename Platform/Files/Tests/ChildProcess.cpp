/*
 * Forks a child to run a test body and carries its text back through a pipe, and gives such a
 * child a small file system of its own. The mount helpers change the namespaces of the calling
 * process, so they belong inside the body and not in the test process.
 */
#include "Platform/Files/Tests/ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filestest
{
namespace
{
bool WriteProcFile(const char* path, const std::string& text)
{
    const int descriptor = ::open(path, O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    return written;
}

// A mount namespace of the child's own; without the right to make one, a user namespace that
// grants it.
bool EnterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    // Both ids are read before the unshare, because in a new user namespace they show as unmapped
    // until the maps are written.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // Without privilege the kernel refuses a gid_map until setgroups is denied. A map such as "0
    // 1000 1" makes user 1000 root inside, for that one id.
    WriteProcFile("/proc/self/setgroups", "deny");
    return WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
}
}  // namespace

std::string RunInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe to the child";
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(channel[0]);
        ::close(channel[1]);
        return "no child process";
    }
    if (child == 0)
    {
        ::close(channel[0]);
        const std::string problems = body();
        ssize_t ignored = ::write(channel[1], problems.data(), problems.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string problems;
    char chunk[256];
    ssize_t count = 0;
    // The pipe is drained before the wait: a child with more text than the pipe holds would block
    // in its write and never exit. The read reaches its end only because the parent closed its own
    // write end above.
    while ((count = ::read(channel[0], chunk, sizeof(chunk))) != 0)
    {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        problems.append(chunk, static_cast<size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems += " (the child ended abnormally)";
    return problems;
}

bool MountSmallFolder(const std::string& folder, size_t bytes)
{
    if (!EnterOwnMountNamespace())
        return false;
    // Nothing mounted here may reach the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("files-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool MakeMountReadOnly(const std::string& folder)
{
    // A remount keeps the mounted content, so files written earlier can still be read.
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
}  // namespace filestest
