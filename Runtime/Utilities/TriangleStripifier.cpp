/*
 * Covers the linked triangles with strips one at a time, then strings the strips into one index
 * list. Init must succeed before Compute, which takes the triangles by rising neighbour count and
 * calls BuildBestStrip for those still free. That tries three starting edges through BuildTrial,
 * where FollowStrip walks both ways, and keeps the longest. m_Used marks triangles of accepted
 * strips and m_TrialStamp those of the current trial, so a rejected trial needs no undoing.
 */
#include "Runtime/Utilities/TriangleStripifier.h"

#include <algorithm>

#include "Runtime/Utilities/RadixSort.h"

bool TriangleStripifier::Init(const uint16_t* indices16, const uint32_t* indices32, uint32_t triangleCount)
{
    // Reset first, so a failed Init also blocks a later Compute; a nonzero count without indices
    // ends this way.
    m_HasAdjacency = false;
    if (triangleCount == 0)
        m_HasAdjacency = m_Adjacency.Build(nullptr, 0);
    else if (indices32 != nullptr)
    {
        m_HasAdjacency = m_Adjacency.Build(indices32, triangleCount);
    }
    else if (indices16 != nullptr)
    {
        std::vector<uint32_t> widened(indices16, indices16 + (size_t)triangleCount * 3);
        m_HasAdjacency = m_Adjacency.Build(widened.data(), triangleCount);
    }
    return m_HasAdjacency;
}

bool TriangleStripifier::IsUsed(uint32_t triangle) const
{
    return m_Used[triangle] != 0 || m_TrialStamp[triangle] == m_CurrentStamp;
}

void TriangleStripifier::MarkUsed(uint32_t triangle)
{
    m_TrialStamp[triangle] = m_CurrentStamp;
}

// Walks across the edge between the two newest vertices until it meets a border, a used triangle
// or a disagreeing winding. first and second must form an edge of the triangle. From edge 0-1 of
// (0, 1, 2) it writes 0, 1, 2, then crosses 1-2 into (2, 1, 3) and writes 3.
uint32_t TriangleStripifier::FollowStrip(uint32_t triangle, uint32_t first, uint32_t second, uint32_t* vertices,
                                         uint32_t* triangles, int parity)
{
    uint32_t count = 0;
    uint32_t triangleCount = 0;
    vertices[count++] = first;
    vertices[count++] = second;
    uint32_t previous = first;
    uint32_t newest = second;
    for (;;)
    {
        uint32_t opposite = (uint32_t)m_Adjacency.OppositeVertex(triangle, previous, newest);
        vertices[count++] = opposite;
        triangles[triangleCount++] = triangle;
        MarkUsed(triangle);
        previous = newest;
        newest = opposite;

        uint32_t edge = m_Adjacency.EdgeIndex(triangle, previous, newest);
        uint32_t link = m_Adjacency.GetTriangle(triangle).links[edge];
        if (link == TriangleAdjacency::kNoLink)
            break;
        uint32_t neighbour = TriangleAdjacency::LinkedTriangle(link);
        // Parity 0 asks the neighbour for the edge (newest, previous), parity 1 for (previous, newest).
        if (IsUsed(neighbour) ||
            m_Adjacency.DirectedEdgeIndex(neighbour, previous, newest, parity == 0) == TriangleAdjacency::kNoEdge)
            break;
        triangle = neighbour;
        // Windings alternate along a strip, so the next neighbour is asked for its edge in the
        // other direction.
        parity ^= 1;
    }
    return count;
}

void TriangleStripifier::BuildTrial(uint32_t start, uint32_t first, uint32_t second, StripBuffer& trial)
{
    // A new stamp drops the previous trial's marks at once. Both walks share it, so the second
    // cannot take triangles of the first.
    ++m_CurrentStamp;
    uint32_t* vertices = trial.vertices.data();
    uint32_t* triangles = trial.triangles.data();
    uint32_t forward = FollowStrip(start, first, second, vertices, triangles, 0);
    // Reversed, the strip ends at the start triangle and can grow past its first edge. 0, 1, 2, 3
    // becomes 3, 2, 1, 0, and the second walk begins with 2, 1. Its parity is 1 because the
    // reversal flipped the winding.
    std::reverse(vertices, vertices + forward);
    std::reverse(triangles, triangles + forward - 2);

    // Walk on from the start triangle, now the last one, rewriting its three vertices.
    uint32_t backward = FollowStrip(start, vertices[forward - 3], vertices[forward - 2], vertices + forward - 3,
                                    triangles + forward - 3, 1);
    trial.forwardLength = forward;
    trial.length = forward + backward - 3;
}

uint32_t TriangleStripifier::BuildBestStrip(uint32_t start)
{
    const uint32_t* p = m_Adjacency.GetTriangle(start).vertices;
    const uint32_t startEdges[3][2] = {{p[0], p[1]}, {p[2], p[0]}, {p[1], p[2]}};

    int best = 0;
    BuildTrial(start, startEdges[0][0], startEdges[0][1], m_Trials[0]);
    for (int s = 1; s < 3; ++s)
    {
        // Two buffers serve three trials, as the loser is overwritten. The strict comparison below
        // leaves a tie with the earlier start.
        StripBuffer& candidate = m_Trials[1 - best];
        BuildTrial(start, startEdges[s][0], startEdges[s][1], candidate);
        if (candidate.length > m_Trials[best].length)
            best = 1 - best;
    }

    StripBuffer& strip = m_Trials[best];
    uint32_t length = strip.length;
    uint32_t covered = length - 2;
    for (uint32_t t = 0; t < covered; ++t)
        m_Used[strip.triangles[t]] = 1;

    std::vector<uint32_t>& v = strip.vertices;
    bool duplicateFirst = false;
    // The start triangle now lies reversed at position forwardLength - 3. An odd length makes that
    // position even, where the strip rule does not flip it back.
    if (strip.forwardLength % 2 == 1)
    {
        // Give the first triangle the start triangle's winding.
        if (length <= 4)
        {
            // With one or two triangles, swapping the middle vertices is enough: 2, 1, 0 becomes
            // 2, 0, 1.
            std::swap(v[1], v[2]);
        }
        else
        {
            std::reverse(v.begin(), v.begin() + length);
            // The second reversal puts the start triangle at position length - forwardLength. If
            // that is odd, a repeated first vertex moves it on by one: length 6 with forward
            // length 3 gives position 3, then 4.
            duplicateFirst = (length - strip.forwardLength) % 2 == 1;
        }
    }

    if (duplicateFirst)
        m_StripIndices.push_back(v[0]);
    m_StripIndices.insert(m_StripIndices.end(), v.begin(), v.begin() + length);
    m_StripLengths.push_back(length + (duplicateFirst ? 1 : 0));
    ++m_StripCount;
    return covered;
}

bool TriangleStripifier::Compute(TriangleStripResult& result)
{
    result = TriangleStripResult();
    if (!m_HasAdjacency)
        return false;

    uint32_t triangleCount = m_Adjacency.GetTriangleCount();
    std::vector<uint32_t> linkCounts(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* links = m_Adjacency.GetTriangle(t).links;
        linkCounts[t] = (links[0] != TriangleAdjacency::kNoLink) + (links[1] != TriangleAdjacency::kNoLink) +
                        (links[2] != TriangleAdjacency::kNoLink);
    }
    RadixSort sorter;
    const uint32_t* order = triangleCount ? sorter.Sort(linkCounts.data(), triangleCount, true).GetRanks() : nullptr;
    if (triangleCount != 0 && order == nullptr)
        return false;

    // Stamp 0 means untouched, since BuildTrial counts up before it marks. Three trials per strip
    // over fewer than 2^30 triangles fit in 32 bits.
    m_Used.assign(triangleCount, 0);
    m_TrialStamp.assign(triangleCount, 0);
    m_CurrentStamp = 0;
    for (StripBuffer& trial : m_Trials)
    {
        // A trial holds a triangle at most once, and n triangles in a strip take n + 2 vertices.
        trial.vertices.assign((size_t)triangleCount + 2, 0);
        trial.triangles.assign(triangleCount, 0);
    }
    m_StripLengths.clear();
    m_StripIndices.clear();
    m_StripCount = 0;

    uint32_t covered = 0;
    for (uint32_t scan = 0; covered < triangleCount && scan < triangleCount; ++scan)
    {
        uint32_t start = order[scan];
        if (m_Used[start] == 0)
            covered += BuildBestStrip(start);
    }

    JoinStrips(result);
    return true;
}

void TriangleStripifier::JoinStrips(TriangleStripResult& result) const
{
    std::vector<uint32_t>& joined = result.indices;
    joined.reserve(m_StripIndices.size() + (size_t)m_StripCount * 3);
    size_t offset = 0;
    for (uint32_t s = 0; s < m_StripCount; ++s)
    {
        const uint32_t* strip = m_StripIndices.data() + offset;
        uint32_t length = m_StripLengths[s];
        offset += length;
        if (s > 0)
        {
            // The next strip has to begin at an even position to keep its winding. Two joining
            // vertices leave the parity as it was, so an odd length needs a third: 2, 0, 1 and 5,
            // 3, 4 join as 2, 0, 1, 1, 5, 5, 5, 3, 4.
            bool oddSoFar = joined.size() % 2 == 1;
            uint32_t previousLast = joined.back();
            joined.push_back(previousLast);
            joined.push_back(strip[0]);
            if (oddSoFar)
            {
                if (length > 1 && strip[1] == strip[0])
                {
                    // A duplicated start already fixes the parity.
                    ++strip;
                    --length;
                }
                else
                {
                    joined.push_back(strip[0]);
                }
            }
        }
        joined.insert(joined.end(), strip, strip + length);
    }
    result.stripCount = 1;
    result.stripLengths.assign(1, (uint32_t)joined.size());
}
