/*
 * Turns strips into triangle lists through one shared walker, and a list into a single strip
 * through TriangleStripifier. Counting, 16-bit writing and 32-bit appending run the same
 * ForEachStripTriangle with different callbacks, so they agree on which triangles exist and in
 * what order. That agreement is what lets a caller size a buffer with the count and then fill it.
 */
#include "Runtime/Mesh/TriangleStrips.h"

#include "Runtime/Utilities/TriangleStripifier.h"

namespace trianglestrips_detail
{
bool IsDegenerate(uint32_t a, uint32_t b, uint32_t c)
{
    return a == b || b == c || a == c;
}

// Calls emit(a, b, c) for every real triangle in strip order.
template <class Emit>
void ForEachStripTriangle(const uint16_t* strip, int count, Emit emit)
{
    for (int i = 0; i + 2 < count; ++i)
    {
        const uint32_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Parity follows the position in the strip, not the number of triangles emitted, so a
        // skipped degenerate still flips the winding of what follows.
        if (i % 2 == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
    }
}
}

using namespace trianglestrips_detail;

int CountStripTriangles(const uint16_t* strip, int count)
{
    int triangles = 0;
    ForEachStripTriangle(strip, count, [&](uint32_t, uint32_t, uint32_t) { ++triangles; });
    return triangles;
}

void StripToTriangles16(const uint16_t* strip, int count, uint16_t* destination)
{
    ForEachStripTriangle(strip, count, [&](uint32_t a, uint32_t b, uint32_t c) {
        *destination++ = uint16_t(a);
        *destination++ = uint16_t(b);
        *destination++ = uint16_t(c);
    });
}

void Destripify(const uint16_t* strip, int count, std::vector<uint32_t>& triangles)
{
    // An extra counting walk buys at most one reallocation during the appends.
    triangles.reserve(triangles.size() + size_t(CountStripTriangles(strip, count)) * 3);
    ForEachStripTriangle(strip, count, [&](uint32_t a, uint32_t b, uint32_t c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    });
}

bool BuildSingleStrip(const uint32_t* triangles, int count, std::vector<uint32_t>& strip)
{
    strip.clear();
    if (count <= 0 || triangles == nullptr)
        return false;
    TriangleStripifier stripifier;
    TriangleStripResult result;
    // The strip count is read only once Init and Compute have succeeded; count / 3 ignores a
    // trailing partial triangle.
    if (!stripifier.Init(nullptr, triangles, uint32_t(count / 3)) || !stripifier.Compute(result)
        || stripifier.GetBuiltStripCount() != 1)
        return false;
    strip.assign(result.indices.begin(), result.indices.end());
    strip.shrink_to_fit();
    return true;
}
