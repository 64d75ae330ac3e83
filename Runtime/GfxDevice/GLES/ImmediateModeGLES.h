#pragma once
// Immediate-mode geometry of the OpenGL ES devices: vertices given one by one
// (position, normal, colour, eight texture coordinates) are collected as fixed
// 124-byte records and drawn in batches through the dynamic vertex buffer;
// quads draw from a static index buffer.

#include <cstdint>
#include <vector>

struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint32_t color; // RGBA8, red in the lowest byte
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES) == 124, "immediate vertices are 124-byte records");

enum ImmediateMode
{
    kImmediateTriangles = 0,
    kImmediateTriangleStrip = 1,
    kImmediateQuads = 2,
    kImmediateLines = 3,
};

struct ImmediateModeGLES
{
    enum
    {
        kQuadCount = 2048,
        // A batch is drawn once it holds more than this and a whole primitive ends.
        kBatchVertexLimit = 2043,
    };

    ImmediateModeGLES();

    std::vector<ImmediateVertexGLES> vertices;
    ImmediateVertexGLES current = {};
    int mode = kImmediateTriangles;
    std::vector<uint16_t> quadIndices; // six per quad
    uint32_t quadIndexBuffer = 0;
};
