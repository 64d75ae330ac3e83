#pragma once
// The pictures of Game Center as textures: the placeholder that stands for a missing photo (a new
// 76 x 76 ARGB32 texture each time, whose bytes keep the 205 new texture memory is filled with),
// and a photo or achievement image from the PNG bytes the player services give. Bytes that are not
// a PNG file, are truncated or declare a side beyond kMaxGameCenterImageSide give the placeholder.
// Main thread; the results are the textures' script wrappers.

#include <cstdint>
#include <vector>

#include "Platform/Managed/Ref.h"

inline constexpr int kPlaceholderImageSide = 76;
inline constexpr int kMaxGameCenterImageSide = 1024;

managed::Ref<managed::Object> CreatePlaceholderUserImage();
managed::Ref<managed::Object> CreateTextureFromPNG(const std::vector<uint8_t>& png);
// The player image of a photo load: the placeholder without a photo, else the photo's texture.
managed::Ref<managed::Object> MakePlayerImage(const std::vector<uint8_t>* photo);

// The width and height a PNG file declares; false for bytes that do not start as one.
bool ReadPNGSize(const uint8_t* bytes, size_t size, int& width, int& height);
