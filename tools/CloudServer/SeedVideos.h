#pragma once
// The videos a seed asks the server to serve, encoded once when the seed is applied: the demo's
// numbered scene of a given length and size, or, with a "backdrop", a clip of the demo's own art
// (drawings of Data/Demo/Art named by file: the backdrop stretched over the frame, and "sprites"
// that each move from "from" to "to" over the clip at their "width" and "height").
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cloudserver
{
// The first fault of a seed's "videos" member; empty when it has none.
std::string VideosFault(const nlohmann::json& videos);

// Each video's MP4 file by its name; the art is read from artFolder. False with the reason for a
// drawing that is missing or does not parse.
bool DrawVideos(const nlohmann::json& videos, const std::string& artFolder,
                std::vector<std::pair<std::string, std::string>>& files, std::string& error);
}  // namespace cloudserver
