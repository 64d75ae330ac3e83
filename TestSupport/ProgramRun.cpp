/*
 * Starts programs with posix_spawn, sends their output to a file and turns their end into an exit
 * code and text. RunProgram does this in one blocking call, while StartedProgram holds the process
 * ID between start and end. Each way of ending a started program goes through Wait, which collects
 * the process and clears the ID, so a process is waited for once. The output is read after the
 * end, when the program itself writes no more.
 */
#include "TestSupport/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "TestSupport/TempDirectory.h"

extern char** environ;

namespace testsupport {

namespace {

// The child's pid, or -1 when it could not start; its output goes to the file.
pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::string& outputPath,
                   const std::vector<std::string>& extraEnvironment)
{
    // These pointers lead into the caller's strings, which outlive the spawn call. There must be
    // at least one argument, since argv[0] is also the path to start.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Extra entries come first, so a lookup that takes the first match finds them before an
    // inherited entry of the same name. Only inherited entries are filtered: a DISPLAY among the
    // extras is kept.
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0)
            environment.push_back(*entry);
    std::vector<char*> envp;
    // Pointers are taken once the list is complete, since a growing vector moves its strings.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order: standard error must be duplicated after standard output is opened
    // on the file, or it would go to the old output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

int WaitForExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    // A program killed by SIGKILL (9) gives 137, the same as one that itself exits with 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::vector<std::string>& extraEnvironment)
{
    ProgramRun run;
    const std::string outputPath = folder + "/output.txt";
    const pid_t child = SpawnProgram(arguments, outputPath, extraEnvironment);
    if (child < 0)
        return run;
    run.exitCode = WaitForExit(child);
    ReadFileBytes(outputPath, run.output);
    return run;
}

StartedProgram::StartedProgram(const std::vector<std::string>& arguments, const std::string& folder,
                               const std::vector<std::string>& extraEnvironment)
    : m_OutputPath(folder + "/output.txt")
{
    m_Pid = SpawnProgram(arguments, m_OutputPath, extraEnvironment);
}

StartedProgram::~StartedProgram()
{
    if (m_Pid > 0)
        Stop(SIGKILL);
}

std::string StartedProgram::Output() const
{
    std::string output;
    ReadFileBytes(m_OutputPath, output);
    return output;
}

ProgramRun StartedProgram::Stop(int signal)
{
    // The check matters beyond a finished program: kill with the ID -1 would signal every process
    // this one may signal.
    if (m_Pid > 0)
        kill(m_Pid, signal);
    return Wait();
}

bool StartedProgram::StopWithin(int signal, uint32_t timeoutMillis, ProgramRun& run)
{
    if (m_Pid <= 0)
        return false;
    // A descriptor that turns readable when the program ends: its end is waited for as an event.
    const int ending = static_cast<int>(syscall(SYS_pidfd_open, m_Pid, 0));
    // Without the descriptor no signal has been sent yet, so the program runs on untouched.
    if (ending < 0)
        return false;
    kill(m_Pid, signal);
    pollfd entry{ending, POLLIN, 0};
    const bool ended = poll(&entry, 1, static_cast<int>(timeoutMillis)) > 0;
    close(ending);
    // The program has ended, so Wait returns without a long block. On a time-out `run` keeps its
    // old value and the ID stays set for a later Stop.
    if (ended)
        run = Wait();
    return ended;
}

ProgramRun StartedProgram::Wait()
{
    ProgramRun run;
    if (m_Pid <= 0)
        return run;
    run.exitCode = WaitForExit(m_Pid);
    // Once collected, the ID may be given to another process, so it is forgotten here. A second
    // Wait returns an empty run with exit code -1.
    m_Pid = -1;
    run.output = Output();
    return run;
}

std::vector<ProgramRun> RunProgramsTogether(const std::vector<ProgramLaunch>& launches)
{
    std::vector<std::unique_ptr<StartedProgram>> started;
    for (const ProgramLaunch& launch : launches)
        started.push_back(std::make_unique<StartedProgram>(launch.arguments, launch.folder, launch.extraEnvironment));
    std::vector<ProgramRun> runs;
    // Waiting in order costs about as long as the slowest program, not the sum, since all of them
    // are already running.
    for (const std::unique_ptr<StartedProgram>& program : started)
        runs.push_back(program->Wait());
    return runs;
}

}
