#pragma once
// A running player on an empty level of its own (global managers and both assemblies, no object),
// for benchmarks that build their scene in code: its folder goes with it.
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Files/DirectoryUtilities.h"
#include "bench/DemoLevelShell.h"

namespace emptylevelplayer
{
inline std::string EmptyLevel()
{
    return R"({"mainData": {"objects": [{"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
        {"class": "QualitySettings"}, {"class": "GraphicsSettings"}, {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "PhysicsManager"}, {"class": "TagManager"},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": []}}],
        "gameObjects": []}})";
}

struct Player
{
    std::string folder;
    std::unique_ptr<demolevelshell::DemoShell> shell;
    explicit Player(const std::string& name) : folder("/tmp/" + name + "-" + std::to_string(getpid()))
    {
        CreateDirectoryRecursive(folder);
        const std::string description = folder + "/level.json";
        std::ofstream(description) << EmptyLevel();
        shell = std::make_unique<demolevelshell::DemoShell>(2, std::vector<demolevelshell::Tap>{},
                                                           std::vector<demolevelshell::Drag>{}, description);
    }
    ~Player()
    {
        shell.reset();
        DeleteFileOrDirectory(folder);
    }
};
}  // namespace emptylevelplayer
