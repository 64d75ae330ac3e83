#pragma once
// The demo's bundles the game's end-to-end tests play, compiled by the build once (the
// game_test_bundles target) instead of by each test: a bundle's folder, and the compiler's run that
// wrote it, which the tests check as they checked a compile of their own. The folders are shared:
// players only read them.
#include <cstdlib>
#include <string>

#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demobundles
{
// The folder holding "Data", compiled from Data/Demo/<name>.json.
inline std::string Folder(const std::string& name) { return std::string(DEMO_BUNDLES_FOLDER) + "/" + name; }

// The compiler's exit code and output for that bundle (exit code -1 when the build left no record).
inline testsupport::ProgramRun Compiled(const std::string& name)
{
    testsupport::ProgramRun run;
    std::string result;
    if (!testsupport::ReadFileBytes(Folder(name) + ".result", result))
    {
        run.output = "no compiled bundle " + Folder(name) + ": build the game_test_bundles target";
        return run;
    }
    const size_t lineEnd = result.find('\n');
    const std::string status = result.substr(0, lineEnd);
    char* end = nullptr;
    const long code = std::strtol(status.c_str(), &end, 10);
    run.exitCode = !status.empty() && *end == '\0' ? static_cast<int>(code) : -1;
    run.output = lineEnd == std::string::npos ? status : result.substr(lineEnd + 1);
    return run;
}
}  // namespace demobundles
