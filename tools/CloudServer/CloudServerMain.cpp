// cloudserver [--port <n>] [--seed <file>] [-- <program> [arguments...]]
// Serves the cloud fake's services on 127.0.0.1 (port 0 or none: one the system picks), filled
// from the seed, and prints where. Given a program, it runs it with "--cloud-server <url>" added
// and ends with it, with its exit code; without one it runs until SIGINT or SIGTERM.
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/CloudServer/CloudServer.h"

namespace
{
volatile std::sig_atomic_t g_Signal = 0;
// The program this server runs, once started: the first stop signal is passed on from the handler
// itself, so one that comes just before the wait begins is not lost.
volatile pid_t g_Program = 0;

void OnSignal(int signal)
{
    if (g_Signal == 0 && g_Program > 0)
        kill(g_Program, signal);
    g_Signal = signal;
}

int Usage()
{
    std::fprintf(stderr, "usage: cloudserver [--port <n>] [--seed <file>] [-- <program> [arguments...]]\n");
    return 2;
}

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal ends the wait for the program, which then hears it too.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The server's threads must not take the stop signals: one caught there would leave the main
// thread asleep in its wait. Blocked before they start (they inherit the mask), then let through
// on the main thread alone.
void SetStopSignalsBlocked(bool blocked)
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &stops, nullptr);
}

// The program, in a process group of its own (a terminal's Ctrl-C reaches it once, through this
// server), ended by the system should this server die first.
pid_t StartProgram(std::vector<std::string> arguments, const std::string& url)
{
    arguments.push_back("--cloud-server");
    arguments.push_back(url);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The program takes the stop signals itself, also one that came since the fork.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    SetStopSignalsBlocked(false);
    if (getppid() != parent)
        _exit(1);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "cloudserver: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

// Stop signals stay blocked until the program's pid is known; one that came meanwhile is
// delivered, and passed on, when they are let through.
int WaitForProgram(pid_t child)
{
    g_Program = child;
    SetStopSignalsBlocked(false);
    for (;;)
    {
        int status = 0;
        const pid_t ended = waitpid(child, &status, 0);
        if (ended == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (ended < 0 && errno != EINTR)
            return 1;
    }
}
}  // namespace

int main(int argc, char** argv)
{
    long port = 0;
    std::string seedPath;
    std::vector<std::string> program;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc)
        {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
            {
                std::fprintf(stderr, "cloudserver: %s is not a port (0 to 65535)\n", argv[i]);
                return 2;
            }
        }
        else if (argument == "--seed" && i + 1 < argc)
            seedPath = argv[++i];
        else if (argument == "--")
        {
            program.assign(argv + i + 1, argv + argc);
            if (program.empty())
                return Usage();
            break;
        }
        else
            return Usage();
    }
    CatchStopSignals();
    SetStopSignalsBlocked(true);
    std::unique_ptr<cloudserver::CloudServer> server;
    try
    {
        server = std::make_unique<cloudserver::CloudServer>(static_cast<int>(port));
    }
    catch (const std::runtime_error& failure)
    {
        std::fprintf(stderr, "cloudserver: %s\n", failure.what());
        return 1;
    }
    std::string error;
    if (!seedPath.empty() && !server->SeedFromFile(seedPath, error))
    {
        std::fprintf(stderr, "cloudserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("cloudserver: serving the cloud services at %s (port %d)\n", server->Url().c_str(), server->Port());
    std::fflush(stdout);
    if (program.empty())
    {
        SetStopSignalsBlocked(false);
        while (g_Signal == 0)
            pause();
        return 0;
    }
    return WaitForProgram(StartProgram(program, server->Url()));
}
