#pragma once
// The geometry of a line renderer: a camera-facing triangle strip through the
// points, built in view space, two 24-byte vertices (position, colour,
// texture coordinate) a point.

#include <cstdint>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

struct LineStripVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(LineStripVertex) == 24, "the strip's vertex layout");

struct LineParameters
{
    // Where the strip goes: 2 × the point count vertices.
    LineStripVertex* output = nullptr;
    ColorRGBA32 startColor;
    ColorRGBA32 endColor;
    // World to view space.
    Matrix4x4f viewMatrix;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// Writes 2 × count vertices; the width varies linearly from the first to the last point and
// lies across the plane through the eye and each segment.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count);
