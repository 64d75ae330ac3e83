#pragma once
// One texture stage of a fixed-function pass as the shader text gives it: the
// texture property, an optional texture matrix property, the colour and alpha
// combiner words and an optional constant colour. The shader parser fills it;
// the device's texture combiners read it.

#include <cstdint>

#include "Runtime/Shaders/FastPropertyName.h"

namespace Tintforge
{
// A number written in the text, or a property that supplies it.
struct ParserValueRef
{
    float value = 0.0f;
    FastPropertyName property; // -1: the literal value
};

// Four components, or one vector property that supplies all four.
struct ParserColorRef
{
    ParserValueRef components[4];
    FastPropertyName vectorProperty; // -1: the components
};

struct ParserTextureStage
{
    FastPropertyName textureProperty;
    FastPropertyName matrixProperty; // -1: no texture matrix
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    ParserColorRef constantColor;
    bool hasConstantColor = false;
};
}
