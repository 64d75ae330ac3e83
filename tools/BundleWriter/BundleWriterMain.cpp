// bundlewriter <description.json> <output.bundle>: writes the asset bundle a bundle description
// describes (tools/BundleWriter/README.md), with the scene compiler's classes and field encoding.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "tools/SceneCompiler/ProgramClasses.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace bundlewritermain_detail
{
// A bundle that was there stays whole until the new one is written out entirely.
bool WriteBundleFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error)
{
    if (ReplaceWholeFile(bytes.data(), bytes.size(), path))
        return true;
    error = path + " could not be written";
    return false;
}
}  // namespace bundlewritermain_detail

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <description.json> <output.bundle>\n", argv[0]);
        return 2;
    }
    RegisterProgramClasses();
    // The engine resolves relative paths against its own working directory, not the shell's.
    std::error_code ignored;
    const std::string description = std::filesystem::absolute(argv[1], ignored).string();
    const std::string output = std::filesystem::absolute(argv[2], ignored).string();
    std::string error;
    std::vector<uint8_t> bytes;
    const bool written = CompileAssetBundleFile(description, bytes, error) &&
                         bundlewritermain_detail::WriteBundleFile(bytes, output, error);
    CallClassCleanupCallbacks();
    if (!written)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
