#pragma once
// The seam to the shell's snapshot plug-in: the shell installs the function that saves the frame being
// rendered to the photo album (answering the file's name); without one nothing is saved.
#include <string>

namespace Game
{
using SnapshotSaveFunction = std::string (*)(const char* unusedName);
void SetSnapshotSaver(SnapshotSaveFunction save);
// The saved file's name; empty when nothing was saved.
std::string SaveSnapshot(const char* name);
}  // namespace Game
