/*
 * Reads the exit code and output recorded beside a bundle, and assembles a playable bundle folder
 * from linked data and copied files.
 */
#include "Game/Tests/DemoBundles.h"

#include <filesystem>

namespace demobundles
{
testsupport::ProgramRun Compiled(const std::string& name)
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
    // The empty check matters because strtol stops at the terminator of "" too and would report
    // success; "0" gives 0, "0x" or "" gives -1.
    run.exitCode = !status.empty() && *end == '\0' ? static_cast<int>(code) : -1;
    run.output = lineEnd == std::string::npos ? status : result.substr(lineEnd + 1);
    return run;
}

void LayOutGameBundle(const std::string& folder)
{
    const std::filesystem::path bundle(folder);
    std::filesystem::create_directories(bundle);
    // Throws if the folder already has a "Data" entry, so each folder can be laid out once.
    std::filesystem::create_directory_symlink(Folder("game") + "/Data", bundle / "Data");
    std::filesystem::copy_file(std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "Info.json", bundle / "Info.json");
    std::filesystem::copy(SOCIAL_IMAGES_FOLDER, bundle / "vantordata", std::filesystem::copy_options::recursive);
}
}  // namespace demobundles
