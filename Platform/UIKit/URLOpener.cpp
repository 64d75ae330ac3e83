/*
 * Starts an external program for a URL, or records the request when there is no window system, and
 * asks the desktop whether a scheme has a handler. Open returns once the handler has started; a
 * detached thread waits for its exit and stores a failure that TakeFailure later hands out.
 * CanOpen instead blocks until its query program has exited. The state is shared by the whole
 * process and guarded by one mutex, which is not held while a program is started or waited for.
 */
#include "Platform/UIKit/URLOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

extern char** environ;

namespace uikit
{
namespace
{
std::mutex g_Mutex;
std::vector<std::string> g_Recorded;
std::string g_Program = "xdg-open";
std::vector<std::string> g_Queries;
std::vector<std::string> g_ScriptedSchemes;
// The URLs whose handler ended in failure, not yet taken; a few at most are kept.
std::vector<std::string> g_Failed;
constexpr size_t kMostFailuresKept = 16;

// Runs on the thread that waited for the handler. When the list is full the oldest failure makes
// room.
void RecordFailure(const std::string& url)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (g_Failed.size() >= kMostFailuresKept)
        g_Failed.erase(g_Failed.begin());
    g_Failed.push_back(url);
}

// The first line the program writes, or empty when it cannot be run.
std::string FirstOutputLine(const char* program, std::vector<std::string> arguments)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, and the read end is closed so
    // that only the parent can read.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    // The pointers lead into the by-value argument strings, which must stay unchanged until the
    // spawn; a null pointer ends the list.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, program, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading, or read would never report the
    // end of the output.
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t count = 0;
    // The size is checked before each read, so slightly more than 4096 bytes can be gathered.
    while (started && output.size() < 4096 && (count = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, static_cast<size_t>(count));
    // Closed before the wait, so a child still writing gets an error instead of blocking on a full
    // pipe.
    close(pipeFds[0]);
    if (started)
    {
        int status = 0;
        waitpid(child, &status, 0);
    }
    // Without a newline, find gives npos and the whole output is returned.
    return output.substr(0, output.find('\n'));
}

bool StartHandler(const std::string& program, const std::string& url)
{
    // posix_spawnp takes non-const argument pointers, hence the local copies.
    std::string programArgument = program;
    std::string urlArgument = url;
    char* const arguments[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // The handler may run for as long as it likes; its exit status is collected so it leaves no
    // zombie, and a failure is kept for the caller to tell.
    std::thread([child, url] {
        int status = 0;
        const bool waited = waitpid(child, &status, 0) == child;
        // A handler killed by a signal counts as failed, as does any exit status other than 0.
        if (waited && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            RecordFailure(url);
    }).detach();
    return true;
}
}  // namespace

bool URLOpener::Open(const std::string& url, bool hasWindowSystem)
{
    if (url.empty() || url.front() == '-')
        return false;
    // Copied under the lock and used after it is released, so starting the program does not hold
    // up other callers.
    std::string program;
    {
        std::lock_guard<std::mutex> lock(g_Mutex);
        if (!hasWindowSystem)
        {
            g_Recorded.push_back(url);
            return true;
        }
        program = g_Program;
    }
    return StartHandler(program, url);
}

bool URLOpener::TakeFailure(const std::string& url)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    const auto failed = std::find(g_Failed.begin(), g_Failed.end(), url);
    if (failed == g_Failed.end())
        return false;
    // Takes one entry per call: a URL recorded twice answers true twice.
    g_Failed.erase(failed);
    return true;
}

std::vector<std::string> URLOpener::GetRecordedURLs()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Recorded;
}

void URLOpener::ClearRecordedURLs()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Recorded.clear();
}

void URLOpener::SetHandlerProgram(const std::string& program)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Program = program.empty() ? "xdg-open" : program;
}

bool URLOpener::SchemeOf(const std::string& url, std::string& scheme)
{
    // "mailto:a" gives "mailto", while ":a", "1x:a" and "a b:c" are refused. The output is left
    // untouched on failure, and the scheme keeps its letter case.
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        // The character functions are undefined for negative values, which a plain char above 127
        // may have.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    scheme = url.substr(0, colon);
    return true;
}

bool URLOpener::CanOpen(const std::string& url, bool hasWindowSystem)
{
    std::string scheme;
    if (!SchemeOf(url, scheme))
        return false;
    if (!hasWindowSystem)
    {
        std::lock_guard<std::mutex> lock(g_Mutex);
        // Only URLs with a well-formed scheme get this far, and the whole URL is recorded, not
        // just the scheme.
        g_Queries.push_back(url);
        return std::find(g_ScriptedSchemes.begin(), g_ScriptedSchemes.end(), scheme) != g_ScriptedSchemes.end();
    }
    // The program's own name comes first, as argv[0]. An empty first line means that no handler is
    // set or that the query could not run.
    return !FirstOutputLine("xdg-mime", {"xdg-mime", "query", "default", "x-scheme-handler/" + scheme}).empty();
}

std::vector<std::string> URLOpener::GetRecordedQueries()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Queries;
}

void URLOpener::SetScriptedSchemes(const std::vector<std::string>& schemes)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_ScriptedSchemes = schemes;
    g_Queries.clear();
}
}  // namespace uikit
