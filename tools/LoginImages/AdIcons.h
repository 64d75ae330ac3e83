#pragma once
// The ads views' icons (the close cross, the skip and link buttons, the in-app browser's toolbar),
// drawn from SVG into PNG files of <folder>, each with its pressed look beside it ("_down").
#include <string>

bool WriteAdIcons(const std::string& folder, std::string& error);
