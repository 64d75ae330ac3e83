#pragma once
// The pictures a seed asks the server to serve, drawn once when the seed is applied and served as
// PNG files: an SVG drawing of a given size (the ads' creatives, for one), or without one the demo
// channel's thumbnail at that size.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace cloudserver
{
// The first fault of a seed's "pictures" member (an object of {"width", "height"} and maybe "svg"
// by file name, sizes 1 to 1024); empty when it has none.
std::string PicturesFault(const nlohmann::json& pictures);

// The PNG file of one picture: opaque, top row first; false with the reason for a drawing that does
// not parse.
bool DrawPicture(const nlohmann::json& picture, std::string& png, std::string& error);
}  // namespace cloudserver
