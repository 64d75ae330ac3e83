#pragma once
// Turns an indexed triangle list into one triangle strip: strips grow
// greedily from the least-connected triangles, each keeps the winding of its
// first triangle, and all are joined with degenerate triangles.

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/TriangleAdjacency.h"

struct TriangleStripResult
{
    uint32_t stripCount = 0;
    std::vector<uint32_t> stripLengths; // in vertices
    std::vector<uint32_t> indices;      // all strips one after the other
};

class TriangleStripifier
{
public:
    // Give either the 16-bit or the 32-bit indices. False when the triangles
    // cannot be linked (an edge with three or more triangles).
    bool Init(const uint16_t* indices16, const uint32_t* indices32, uint32_t triangleCount);
    // One joined strip; false when Init did not succeed.
    bool Compute(TriangleStripResult& result);
    // Strips the last Compute built before joining them into one.
    uint32_t GetBuiltStripCount() const { return m_StripCount; }

private:
    // One trial strip: vertices and the triangles between them.
    struct StripBuffer
    {
        std::vector<uint32_t> vertices;
        std::vector<uint32_t> triangles;
        uint32_t length = 0;
        uint32_t forwardLength = 0;
    };

    bool IsUsed(uint32_t triangle) const;
    void MarkUsed(uint32_t triangle);
    uint32_t FollowStrip(uint32_t triangle, uint32_t first, uint32_t second, uint32_t* vertices,
                         uint32_t* triangles, int parity);
    void BuildTrial(uint32_t start, uint32_t first, uint32_t second, StripBuffer& trial);
    uint32_t BuildBestStrip(uint32_t start);
    void JoinStrips(TriangleStripResult& result) const;

    TriangleAdjacency m_Adjacency;
    bool m_HasAdjacency = false;
    std::vector<uint8_t> m_Used;
    // Trial marks: a triangle is used in the current trial when its stamp matches.
    std::vector<uint32_t> m_TrialStamp;
    uint32_t m_CurrentStamp = 0;
    StripBuffer m_Trials[2];
    std::vector<uint32_t> m_StripLengths;
    std::vector<uint32_t> m_StripIndices;
    uint32_t m_StripCount = 0;
};
