#pragma once
// Encoding an image as a PNG file in memory (libpng, compression level 1 for
// speed). Used by the screenshot writer.

#include <cstdint>
#include <string>
#include <vector>

class ImageBuffer;

// Images in formats 3, 7 and 8 become 8-bit RGB, every other format 8-bit RGBA.
// Image row 0 is the bottom row, so it is the file's last. The bytes are appended
// to out; true when out holds data afterwards (false on any encoder error, for
// an empty image or an unknown format).
bool ConvertImageToPNG(const ImageBuffer& image, std::vector<uint8_t>& out);

// The same encoding into a byte string; on failure the string is left as it was.
bool ConvertImageToPNGString(const ImageBuffer& image, std::string& out);
