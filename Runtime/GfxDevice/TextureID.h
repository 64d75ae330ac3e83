#pragma once
#include <cstdint>

// Engine-side name of a texture; the device maps it to its native object.
typedef uint32_t TextureID;
