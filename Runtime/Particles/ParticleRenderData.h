#pragma once
// Per-particle drawing values that the renderer asks a system for: colour, size and, with a texture
// sheet, the frame. The arrays belong to the drawing code that fills the record.

#include <cstddef>

#include "Runtime/Math/ColorRGBA32.h"

struct ParticleRenderData
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* frames = nullptr;
    size_t capacity = 0;

    void Swap(size_t a, size_t b);
};
