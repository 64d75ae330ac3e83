/*
 * Builds a flat test floor and a crowd standing on it, and gives tests short calls to add agents,
 * send them somewhere and step time. The fixture's constructor makes the mesh, then initialises
 * the crowd for four agents and attaches the mesh to it, in that order. A destination set through
 * the fixture takes hold in a later update, not at the call. Records are read through the crowd's
 * own getter, while the probe hands out writable references, so a test can put an agent straight
 * into a state.
 */
#pragma once
// A crowd over a test mesh, and a probe into its agent records for the cases whose state the
// public operations reach only over many updates.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

struct dtCrowdProbe
{
    static dtSimAgent& agent(dtCrowdSimulation& crowd, int index) { return crowd.m_Agents[index]; }
    static dtLinkTraversal& traversal(dtCrowdSimulation& crowd, int index) { return crowd.m_Traversals[index]; }
};

namespace crowdtest
{
inline dtSimAgentParams Params(uint8_t flags = kAgentAvoid | kAgentAutoBraking | kAgentAutoTraverseLinks)
{
    dtSimAgentParams params;
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.priority = 49;
    params.updateFlags = flags;
    params.avoidanceType = 4;
    params.walkableMask = -1;
    return params;
}

// A tile set of one tile of size x size metres covered by square polygons of cell metres.
inline navtiles::TileSet Floor(float size, float cell)
{
    // The cast drops a remainder: Floor(10, 1) makes 10 x 10 polygons, Floor(10, 10) a single one.
    const int cells = int(size / cell);
    navtiles::TileSet set;
    set.tileWidth = set.tileDepth = size;
    set.tiles.push_back(tilelibrarytest::GridTile(0, 0, cells, cells, cell, size));
    return set;
}

class CrowdFixture
{
public:
    explicit CrowdFixture(const navtiles::TileSet& set, int maxIterations = 100) : mesh(set)
    {
        EXPECT_EQ(mesh.status(), kStatusSucceeded);
        EXPECT_TRUE(crowd.init(4, maxIterations));
        EXPECT_TRUE(crowd.attachNavMesh(&mesh.mesh(), 1.0f));
    }

    int Add(float x, float z, const dtSimAgentParams& params = Params())
    {
        const float position[3] = {x, 0, z};
        // A refused agent is recorded as a failure here, yet the caller goes on, with -1 as its
        // index.
        int index = -1;
        EXPECT_TRUE(crowd.addAgent(position, params, &index)) << "at " << x << ", " << z;
        return index;
    }

    bool Destine(int index, float x, float z)
    {
        const float point[3] = {x, 0, z};
        return crowd.setAgentDestination(index, mesh.nearest(x, 0, z), point);
    }

    void Update(int count = 1, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            crowd.update(dt, nullptr);
    }

    const dtSimAgent& Agent(int index) const { return *crowd.getAgent(index); }
    dtSimAgent& Edit(int index) { return dtCrowdProbe::agent(crowd, index); }

    // Declared before the crowd, which is given its address, so the mesh is built first and
    // destroyed last.
    tilelibrarytest::TestMesh mesh;
    dtCrowdSimulation crowd;
};

inline float DistanceXZ(const float* a, const float* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[2] - b[2]) * (a[2] - b[2]));
}
}  // namespace crowdtest
