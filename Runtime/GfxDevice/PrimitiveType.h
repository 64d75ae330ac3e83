#pragma once
// Primitive kinds of draws and how many primitives a draw of n indices (or
// vertices, when not indexed) makes.

enum PrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// n/3, n-2, (n/4)x2, n/2, n-1, n; 0 for any other type.
int GetPrimitiveCount(int count, int primitiveType);
