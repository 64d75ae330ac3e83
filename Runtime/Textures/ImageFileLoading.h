#pragma once
// Loading PNG and JPEG bytes held in memory into a Texture2D: level 0 of image
// 0 receives the pixels, rows bottom-up. The texture is reinitialised only when
// its size or format differs from the image's (JPEG gives RGB24, PNG ARGB32).

#include <cstddef>
#include <cstdint>
#include <string>

class Texture2D;

// Decoded by their content: bytes with the PNG signature as PNG, bytes with the
// JPEG start-of-image marker as JPEG; when neither decodes, the texture becomes the 8 x 8
// RGB24 red question mark and a warning is logged for bytes that are no image, an
// error naming the reason for a file that does not decode (past the decode
// budget, cut short, damaged). compress has no effect.
// With markNonReadable the pixels are dropped after upload for good. Returns
// true also for the question mark (scripts rely on it); decoded, when given,
// receives whether the bytes were an image.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress, bool markNonReadable,
                          bool* decoded = nullptr);

// False, with the texture as it was, when the bytes are not a JPEG or PNG file of
// a size the texture can take and the decode budget allows; a file that fails
// part-way leaves the texture resized with some rows written. refusal, when
// given, receives why a file of that format was refused.
bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, std::string* refusal = nullptr);
bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, std::string* refusal = nullptr);
