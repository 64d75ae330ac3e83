#pragma once
// How large an image from outside data may decode into a texture: within the
// texture's side limit and the largest image setting, and within the pixels
// the file's bytes could hold (the rule is Platform/ImageDecoding's).

#include <cstdint>

#include "Platform/ImageDecoding/DecodeLimits.h"

// The largest image a decode may produce, in pixels (8192 x 8192 unless set).
void SetLargestDecodedImagePixels(uint64_t pixels);
uint64_t GetLargestDecodedImagePixels();

// The texture's side limit with the largest image setting.
imagedecoding::DecodeLimits GetTextureDecodeLimits();
