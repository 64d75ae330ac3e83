#pragma once
// Values of fixed-function render state as the shader text gives them: a
// number written in the text, or a property that supplies it.

#include "Runtime/Shaders/FastPropertyName.h"

namespace Tintforge
{
struct ParserValue
{
    float value = 0.0f;
    FastPropertyName property; // -1: the literal value
};

// Four components, or one vector property that supplies all four.
struct ParserColor
{
    ParserValue components[4];
    FastPropertyName vectorProperty; // -1: the components
};
}
