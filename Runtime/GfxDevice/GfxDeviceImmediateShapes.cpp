/*
 * Draws a cube or a dodecahedron through the device's immediate-mode calls, from constant corner
 * tables. Both shapes are centred on the given point, and size is the distance from the centre to
 * a face, so the cube's edge is twice size. All vertices of a shape go out between one
 * ImmediateBegin and one ImmediateEnd; an unknown shape value reaches neither and only reports an
 * error.
 */
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PrimitiveType.h"

namespace immediateshapes_detail
{
// Scales the unit vertices so that the faces lie at distance 1 from the centre.
const float kDodecahedronScale = 1.258408f;

// Corners at distance 1 from the centre: 0.607 squared plus 0.795 squared is about 1. The face
// planes lie nearer, at about 0.795, and 0.795 x 1.258408 is about 1.
const float kDodecahedronVertices[20][3] = {
    { 0.607f, 0.0f, 0.795f },    { 0.188f, 0.577f, 0.795f },   { -0.491f, 0.357f, 0.795f },
    { -0.491f, -0.357f, 0.795f }, { 0.188f, -0.577f, 0.795f },  { 0.982f, 0.0f, 0.188f },
    { 0.795f, 0.577f, -0.188f },  { 0.304f, 0.934f, 0.188f },   { -0.304f, 0.934f, -0.188f },
    { -0.795f, 0.577f, 0.188f },  { -0.982f, 0.0f, -0.188f },   { -0.795f, -0.577f, 0.188f },
    { -0.304f, -0.934f, -0.188f }, { 0.304f, -0.934f, 0.188f }, { 0.795f, -0.577f, -0.188f },
    { 0.491f, 0.357f, -0.795f },  { -0.188f, 0.577f, -0.795f }, { -0.607f, 0.0f, -0.795f },
    { -0.188f, -0.577f, -0.795f }, { 0.491f, -0.357f, -0.795f },
};

// Each pentagon counter-clockwise seen from outside; drawn as a fan.
const int kDodecahedronFaces[12][5] = {
    { 0, 1, 2, 3, 4 },     { 7, 1, 0, 5, 6 },      { 14, 5, 0, 4, 13 },    { 9, 2, 1, 7, 8 },
    { 11, 3, 2, 9, 10 },   { 13, 4, 3, 11, 12 },   { 15, 6, 5, 14, 19 },   { 8, 7, 6, 15, 16 },
    { 10, 9, 8, 16, 17 },  { 12, 11, 10, 17, 18 }, { 14, 13, 12, 18, 19 }, { 17, 16, 15, 19, 18 },
};

// Corner signs (x, y, z) of the cube's 24 vertices, four per face.
const signed char kCubeCorners[24][3] = {
    { 1, -1, -1 }, { -1, -1, -1 }, { -1, 1, -1 }, { 1, 1, -1 },  // z - h
    { -1, -1, 1 }, { 1, -1, 1 },   { 1, 1, 1 },   { -1, 1, 1 },  // z + h
    { -1, 1, -1 }, { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 },  // x - h
    { 1, -1, -1 }, { 1, 1, -1 },   { 1, 1, 1 },   { 1, -1, 1 },  // x + h
    { -1, -1, -1 }, { 1, -1, -1 }, { 1, -1, 1 },  { -1, -1, 1 }, // y - h
    { 1, 1, -1 },  { -1, 1, -1 },  { -1, 1, 1 },  { 1, 1, 1 },   // y + h
};
}

void GfxDevice::DrawImmediateShape(int shape, float x, float y, float z, float size)
{
    using namespace immediateshapes_detail;
    if (shape == kImmediateShapeCube)
    {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        // With x = 10 and size = 2 the corners fall at 8 and 12. Each run of four rows is one
        // quad, so rows may not move between groups.
        for (const signed char* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
    }
    else if (shape == kImmediateShapeSphereProxy)
    {
        // Moves the corners out to about 1.26 x size; without this the faces would cut into the
        // sphere of radius size instead of touching it.
        const float scale = size * kDodecahedronScale;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        // A pentagon becomes three triangles sharing its first corner: { 7, 1, 0, 5, 6 } gives 7 1
        // 0, 7 0 5 and 7 5 6, which keeps the winding. Twelve faces make 36 triangles, 108
        // vertices.
        for (const int* face : kDodecahedronFaces)
            for (int triangle = 0; triangle < 3; ++triangle)
                for (int corner : { face[0], face[triangle + 1], face[triangle + 2] })
                {
                    const float* v = kDodecahedronVertices[corner];
                    ImmediateVertex(x + v[0] * scale, y + v[1] * scale, z + v[2] * scale);
                }
        ImmediateEnd();
    }
    else
        ErrorString("Unknown ImmediateShape");
}
