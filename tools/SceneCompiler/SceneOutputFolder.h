#pragma once
// Writes a compiled data folder whole or not at all: every file goes into a
// new folder beside the target, the files of the target that the compile does
// not make are linked in beside them, and the new folder then takes the
// target's place in one exchange, synced (files::PublishFolder). A write that
// fails midway (disk full, file size limit) leaves the target as it was and
// removes the new folder.

#include <cstdint>
#include <string>
#include <vector>

struct SceneOutputFile
{
    std::string name;   // relative to the folder
    std::vector<uint8_t> bytes;
};

bool WriteSceneOutputFolder(const std::vector<SceneOutputFile>& files, const std::string& folder, std::string& error);
