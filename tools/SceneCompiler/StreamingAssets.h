#pragma once
// The bundle's streaming-assets files: a description's "streamingAssets" member, an object of
// paths relative to that folder, goes into the data folder's "Raw" folder, where the player looks
// for them. A file is given as bytes (any of the description's byte forms) or as
// {"protectedText": text}: the text as the game stores its protected content files, written by
// the writer the program installs (a program without one refuses the form).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/SceneCompiler/SceneOutputFolder.h"

struct SceneValue;
class SceneDiagnostics;

// The data folder's sub-folder that the player reads as its streaming-assets folder.
constexpr const char* kStreamingAssetsFolder = "Raw";

using ProtectedTextWriter = std::vector<uint8_t> (*)(const std::string& text);
// Null removes it.
void SetProtectedTextWriter(ProtectedTextWriter writer);

// Adds the files of the root's "streamingAssets" (when given) to the outputs. A path that is
// absolute or would climb out of the folder is an error.
bool BuildStreamingAssets(const SceneValue& root, SceneDiagnostics& diagnostics, std::vector<SceneOutputFile>& outputs);
