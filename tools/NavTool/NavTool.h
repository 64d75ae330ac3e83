#pragma once
// navtool's commands, callable from tests:
//   build <description.json> <tile set>       writes the tile set the description gives
//   path <tile set> <x,y,z> <x,y,z>           prints the polygon path and the corners between two points
// Answers the exit code: 0, or 1 with the error on err.

#include <iosfwd>
#include <string>
#include <vector>

int RunNavTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
