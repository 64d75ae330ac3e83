/*
 * Finds the triangles that share an edge by sorting three edge records per triangle, so that equal
 * vertex pairs end up side by side. A run of two links both triangles to each other, a run of one
 * is a border, and a longer run fails the build. Build has to come before the queries, which index
 * the triangle table without a range check.
 */
#include "Runtime/Utilities/TriangleAdjacency.h"

#include <cstddef>

#include "Runtime/Utilities/RadixSort.h"

bool TriangleAdjacency::Build(const uint32_t* indices, uint32_t triangleCount)
{
    // Cleared before the count is checked, so a rejected build does not keep the previous mesh.
    m_Triangles.clear();
    m_Edges.clear();
    // A link has 30 bits for the triangle. The limit also keeps 3 * t + 2 and the edge count
    // within 32 bits.
    if (triangleCount >= kMaxTriangles)
        return false;
    m_Triangles.reserve(triangleCount);
    m_Edges.reserve((size_t)triangleCount * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
        AddTriangle(indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]);
    bool linked = LinkTriangles();
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<Edge>().swap(m_Edges);
    return linked;
}

void TriangleAdjacency::AddTriangle(uint32_t p0, uint32_t p1, uint32_t p2)
{
    uint32_t index = (uint32_t)m_Triangles.size();
    m_Triangles.push_back(Triangle{{p0, p1, p2}, {kNoLink, kNoLink, kNoLink}});
    auto addEdge = [&](uint32_t a, uint32_t b) {
        // With the ends ordered, 1-2 and 2-1 give the same record, so both triangles meet in the
        // sort whatever their winding.
        m_Edges.push_back(Edge{a < b ? a : b, a < b ? b : a, index});
    };
    addEdge(p0, p1);
    addEdge(p0, p2);
    addEdge(p1, p2);
}

bool TriangleAdjacency::LinkTriangles()
{
    uint32_t edgeCount = (uint32_t)m_Edges.size();
    if (edgeCount == 0)
        return true;

    // Three stable passes: by larger vertex, then smaller, then triangle.
    std::vector<uint32_t> keys(edgeCount);
    RadixSort sorter;
    for (uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = m_Edges[e].triangle;
    // The keys are refilled in record order before each pass; the sorter has to carry its ranking
    // over from one pass to the next.
    sorter.Sort(keys.data(), edgeCount, true);
    for (uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = m_Edges[e].smaller;
    sorter.Sort(keys.data(), edgeCount, true);
    for (uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = m_Edges[e].larger;
    const uint32_t* order = sorter.Sort(keys.data(), edgeCount, true).GetRanks();
    if (order == nullptr)
        return false;

    uint32_t runStart = 0;
    while (runStart < edgeCount)
    {
        const Edge& first = m_Edges[order[runStart]];
        uint32_t runEnd = runStart + 1;
        while (runEnd < edgeCount && m_Edges[order[runEnd]].smaller == first.smaller &&
               m_Edges[order[runEnd]].larger == first.larger)
            ++runEnd;

        uint32_t runLength = runEnd - runStart;
        if (runLength > 2)
            return false;
        if (runLength == 2 &&
            !SetLinkPair(first.triangle, m_Edges[order[runStart + 1]].triangle, first.smaller, first.larger))
            return false;
        runStart = runEnd;
    }
    return true;
}

bool TriangleAdjacency::SetLinkPair(uint32_t first, uint32_t second, uint32_t a, uint32_t b)
{
    uint32_t firstEdge = EdgeIndex(first, a, b);
    uint32_t secondEdge = EdgeIndex(second, a, b);
    if (firstEdge == kNoEdge || secondEdge == kNoEdge)
        return false;
    // The edge number is at most 2, so a packed link cannot equal kNoLink, whose top two bits are
    // 3. Triangle 5 met at its edge 2 is stored as 0x80000005.
    m_Triangles[first].links[firstEdge] = second | (secondEdge << 30);
    m_Triangles[second].links[secondEdge] = first | (firstEdge << 30);
    return true;
}

uint32_t TriangleAdjacency::EdgeIndex(uint32_t triangle, uint32_t a, uint32_t b) const
{
    const uint32_t* p = m_Triangles[triangle].vertices;
    auto joins = [&](uint32_t x, uint32_t y) { return (x == a && y == b) || (x == b && y == a); };
    if (joins(p[0], p[1]))
        return 0;
    if (joins(p[0], p[2]))
        return 1;
    if (joins(p[1], p[2]))
        return 2;
    return kNoEdge;
}

uint32_t TriangleAdjacency::DirectedEdgeIndex(uint32_t triangle, uint32_t a, uint32_t b, bool reversed) const
{
    const uint32_t* p = m_Triangles[triangle].vertices;
    // The winding runs p0, p1, p2 and back to p0, so edge 1 is matched from p2 to p0.
    uint32_t x = reversed ? b : a;
    uint32_t y = reversed ? a : b;
    if (x == p[0] && y == p[1])
        return 0;
    if (x == p[2] && y == p[0])
        return 1;
    if (x == p[1] && y == p[2])
        return 2;
    return kNoEdge;
}

// The 64-bit result leaves room for -1 beside the full range of 32-bit vertex numbers.
int64_t TriangleAdjacency::OppositeVertex(uint32_t triangle, uint32_t a, uint32_t b) const
{
    const uint32_t* p = m_Triangles[triangle].vertices;
    switch (EdgeIndex(triangle, a, b))
    {
    case 0:
        return p[2];
    case 1:
        return p[1];
    case 2:
        return p[0];
    default:
        return -1;
    }
}
