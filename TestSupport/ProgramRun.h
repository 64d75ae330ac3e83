#pragma once
// Runs another program of the build, for tests of whole programs: its output (standard output and
// error together) is kept in a file of the given folder and returned. RunProgram waits for its
// end; StartProgram leaves it running beside the test (several at once, each in a folder of its
// own) until StopProgram or its own end.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    // The exit code; 128 + the signal for a program killed by one; -1 when it could not start.
    int exitCode = -1;
    std::string output;
};

// arguments[0] is the program's path. The environment is this process's without DISPLAY (so a
// player runs headless), plus the extra entries.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::vector<std::string>& extraEnvironment);

// One program of a RunProgramsTogether: its arguments, the folder for its output (one of its own)
// and its extra environment, as for RunProgram.
struct ProgramLaunch {
    std::vector<std::string> arguments;
    std::string folder;
    std::vector<std::string> extraEnvironment;
};

// Runs the programs side by side and waits for them all: their runs, in the order given.
std::vector<ProgramRun> RunProgramsTogether(const std::vector<ProgramLaunch>& launches);

// A program left running. Destroying it while it runs kills it (SIGKILL) and waits for it, so a
// failed test leaves nothing behind.
class StartedProgram {
public:
    StartedProgram(const std::vector<std::string>& arguments, const std::string& folder,
                   const std::vector<std::string>& extraEnvironment);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return m_Pid > 0; }
    // Its process id while it runs (until Stop or Wait); -1 before or after.
    int Pid() const { return m_Pid; }
    // Its output so far.
    std::string Output() const;
    // Sends the signal (when it still runs) and waits for its end.
    ProgramRun Stop(int signal);
    // Stop, waiting at most the time-out: false, with the program left running (the destructor
    // kills it), when it has not ended by then.
    bool StopWithin(int signal, uint32_t timeoutMillis, ProgramRun& run);
    // Waits for its own end.
    ProgramRun Wait();

private:
    int m_Pid = -1;
    std::string m_OutputPath;
};

}
