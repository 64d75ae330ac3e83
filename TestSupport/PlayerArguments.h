#pragma once
// A demo scene's scripted input as scripts/run.sh reads it from its file (Data/Demo/<scene>.args):
// one switch and its values a line, blank lines and lines starting with '#' skipped; and the lines of
// a player's output that a clean run never prints.

#include <string>
#include <vector>

namespace testsupport {

// The file's switches and values in order; empty when the file does not read.
std::vector<std::string> ReadPlayerArguments(const std::string& path);

// The scripted input beside a scene's description: <scene>.args for <scene>.json.
std::vector<std::string> ReadSceneInput(const std::string& description);

// The output's lines that tell of a script exception, an error or a warning.
std::vector<std::string> TroubleLines(const std::string& output);

}
