#pragma once
// Triangles of an indexed list linked to their neighbours across shared
// edges. Edge 0 joins P0-P1, edge 1 P0-P2, edge 2 P1-P2.

#include <cstdint>
#include <vector>

class TriangleAdjacency
{
public:
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    static constexpr uint32_t kNoEdge = 255;
    // Links keep the neighbour in the low 30 bits and its edge in the top 2.
    static constexpr uint32_t kMaxTriangles = 1u << 30;

    struct Triangle
    {
        uint32_t vertices[3];
        uint32_t links[3];
    };

    // False when an edge has three or more triangles or a pair does not
    // really share its edge.
    bool Build(const uint32_t* indices, uint32_t triangleCount);

    uint32_t GetTriangleCount() const { return (uint32_t)m_Triangles.size(); }
    const Triangle& GetTriangle(uint32_t index) const { return m_Triangles[index]; }

    static uint32_t LinkedTriangle(uint32_t link) { return link & (kMaxTriangles - 1); }
    static uint32_t LinkedEdge(uint32_t link) { return link >> 30; }

    // The edge joining a and b in either order, or kNoEdge.
    uint32_t EdgeIndex(uint32_t triangle, uint32_t a, uint32_t b) const;
    // The edge running from a to b (from b to a when reversed), or kNoEdge.
    uint32_t DirectedEdgeIndex(uint32_t triangle, uint32_t a, uint32_t b, bool reversed) const;
    // The third vertex, or -1 when a-b is not an edge of the triangle.
    int64_t OppositeVertex(uint32_t triangle, uint32_t a, uint32_t b) const;

private:
    struct Edge
    {
        uint32_t smaller;
        uint32_t larger;
        uint32_t triangle;
    };

    void AddTriangle(uint32_t p0, uint32_t p1, uint32_t p2);
    bool LinkTriangles();
    bool SetLinkPair(uint32_t first, uint32_t second, uint32_t a, uint32_t b);

    std::vector<Triangle> m_Triangles;
    std::vector<Edge> m_Edges; // only while linking
};
