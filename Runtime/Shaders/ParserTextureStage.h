#pragma once
// One texture stage of a fixed-function pass as the shader text gives it: the
// texture property, an optional texture matrix property, the colour and alpha
// combiner words and an optional constant colour. The shader parser fills it;
// the device's texture combiners read it.

#include <cstdint>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserValue.h"

namespace Tintforge
{
struct ParserTextureStage
{
    FastPropertyName textureProperty;
    FastPropertyName matrixProperty; // -1: no texture matrix
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    ParserColor constantColor;
    bool hasConstantColor = false;
};
}
