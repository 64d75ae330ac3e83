#pragma once
// Runs another program of the build to its end, for tests of whole programs: its output (standard
// output and error together) is kept in a file of the given folder and returned.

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

}
