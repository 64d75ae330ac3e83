#include "Runtime/Tess2/Tess2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sum of the areas of the triangles the tessellator produced.
float TessellatedArea(const float* contourA, int countA, const float* contourB, int countB, int windingRule)
{
    TESStesselator* tess = tessNewTess(nullptr);
    tessAddContour(tess, 2, contourA, 2 * sizeof(float), countA);
    if (contourB)
        tessAddContour(tess, 2, contourB, 2 * sizeof(float), countB);
    EXPECT_EQ(tessTesselate(tess, windingRule, TESS_POLYGONS, 3, 2, nullptr), 1);
    const TESSreal* vertices = tessGetVertices(tess);
    const TESSindex* elements = tessGetElements(tess);
    const int vertexCount = tessGetVertexCount(tess);
    float area = 0.0f;
    for (int t = 0; t < tessGetElementCount(tess); ++t)
    {
        const TESSindex* tri = elements + 3 * t;
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(tri[k] >= 0 && tri[k] < vertexCount);
        const float* a = vertices + 2 * tri[0];
        const float* b = vertices + 2 * tri[1];
        const float* c = vertices + 2 * tri[2];
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) * 0.5f;
    }
    tessDeleteTess(tess);
    return area;
}

}

// Two overlapping squares of the same orientation: the non-zero rule fills their
// union, the odd rule leaves the overlap out. This pins down the rule values, the
// element layout and the vertex type.
TEST(Tess2, WindingRulesAndTriangleLayout)
{
    const float a[] = { 0, 0, 4, 0, 4, 4, 0, 4 };
    const float b[] = { 2, 2, 6, 2, 6, 6, 2, 6 };
    EXPECT_FLOAT_EQ(TessellatedArea(a, 4, nullptr, 0, TESS_WINDING_NONZERO), 16.0f);
    EXPECT_FLOAT_EQ(TessellatedArea(a, 4, b, 4, TESS_WINDING_NONZERO), 28.0f);
    EXPECT_FLOAT_EQ(TessellatedArea(a, 4, b, 4, TESS_WINDING_ODD), 24.0f);
}
