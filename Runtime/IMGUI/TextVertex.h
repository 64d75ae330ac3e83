#pragma once
// A vertex as the text layout writes it: position, colour and uv, packed in
// the order and size of a text mesh's single vertex stream (24 bytes), so a
// laid-out text reaches its mesh in one copy.

#include <cstddef>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

struct TextVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv0;
};
static_assert(sizeof(TextVertex) == 24, "position, colour and uv without padding");
static_assert(offsetof(TextVertex, color) == 12 && offsetof(TextVertex, uv0) == 16, "the text mesh's stream order");
