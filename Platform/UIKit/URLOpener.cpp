#include "Platform/UIKit/URLOpener.h"

#include <spawn.h>
#include <sys/wait.h>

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

bool StartHandler(const std::string& program, const std::string& url)
{
    std::string programArgument = program;
    std::string urlArgument = url;
    char* const arguments[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // The handler may run for as long as it likes; its exit status is collected so it leaves no zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
}  // namespace

bool URLOpener::Open(const std::string& url, bool hasWindowSystem)
{
    if (url.empty() || url.front() == '-')
        return false;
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
}  // namespace uikit
