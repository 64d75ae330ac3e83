// scenecompiler <description.json> <output folder>: writes the data folder a
// scene description describes, with every engine class the player registers and the
// script classes of the engine's and the game's assemblies.

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "Runtime/Objects/ClassRegistry.h"
#include "tools/SceneCompiler/ProgramClasses.h"
#include "tools/SceneCompiler/SceneCompiler.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <description.json> <output folder>\n", argv[0]);
        return 2;
    }
    RegisterProgramClasses();
    // The engine resolves relative paths against its own working directory, not the shell's.
    std::error_code ignored;
    std::string description = std::filesystem::absolute(argv[1], ignored).string();
    std::string output = std::filesystem::absolute(argv[2], ignored).string();
    std::string error;
    bool compiled = CompileSceneFile(description, output, error);
    CallClassCleanupCallbacks();
    if (!compiled)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
