#pragma once
// The description's form of a level scene file (the binary scenery that a level scene builder
// reads from a text asset): {"levelScene": {"roots": [node, ...]}} anywhere a value is given is
// replaced by the file's bytes as a string, so a TextAsset's "m_Script" can hold it. The README
// lists the members of nodes and terrain blocks.
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed level scene.
bool ResolveLevelScenes(SceneValue& root, const std::string& sourceName, std::string& error);
