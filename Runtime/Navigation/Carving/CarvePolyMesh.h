#pragma once
// The polygon soup of one tile while it is carved: snapped vertices relative to the tile centre
// with a hash from snapped position to vertex, and convex polygons that remember the baked
// polygon they come from.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

struct CarveHull;
struct dtMeshTile;

struct CarvePolygon
{
    // 0 none, else neighbour polygon index + 1.
    uint16_t neighbours[6] = {0, 0, 0, 0, 0, 0};
    uint16_t vertices[6] = {0, 0, 0, 0, 0, 0};
    uint8_t vertexCount = 0;
    // 1 for a polygon produced by cutting.
    uint8_t isNew = 0;
};

class CarvePolyMesh
{
public:
    static constexpr int kBucketCount = 4096;
    static constexpr int kMaxVertices = 65535;

    explicit CarvePolyMesh(float quantum);

    float Quantum() const { return m_Quantum; }
    Vector3f Snap(const Vector3f& p) const;
    // -1 once the table is full (the cut then stops and the tile keeps its baked form).
    int AddVertex(const Vector3f& p);
    int FindOrAddVertex(const Vector3f& p);
    bool AddPolygon(const Vector3f* points, int count, int source, bool isNew);
    void AddPolygon(const uint16_t* indices, int count, int source);

    // Every tile vertex (minus the centre) and every ground polygon.
    void LoadTile(const dtMeshTile& tile, const Vector3f& centre);
    // Cuts every hull out of the polygons; true when any polygon was cut.
    bool Carve(const CarveHull* hulls, int hullCount);
    void CompactVertices();
    void BuildAdjacency();

    // The vertex table overflowed during a cut.
    bool Overflowed() const { return m_Overflowed; }
    const std::vector<CarvePolygon>& Polygons() const { return m_Polygons; }
    const std::vector<Vector3f>& Vertices() const { return m_Vertices; }
    const std::vector<int32_t>& Sources() const { return m_Sources; }

private:
    int Bucket(const Vector3f& snapped, int32_t* keys) const;
    int32_t Key(float c) const;
    int AppendVertex(const Vector3f& snapped, int bucket);
    bool CutPolygon(int index, const CarveHull& hull);

    std::vector<CarvePolygon> m_Polygons;
    std::vector<Vector3f> m_Vertices;
    std::vector<int32_t> m_Sources;
    std::vector<int16_t> m_BucketHeads;
    std::vector<int16_t> m_Next;
    float m_Quantum;
    bool m_Overflowed = false;
};
