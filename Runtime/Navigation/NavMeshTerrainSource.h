#pragma once
// Where the height query takes terrain heights from. The engine's source asks the terrain module
// (ITerrainManager::SampleTerrainHeight, through GetITerrainManager); tests give their own.
// Called from the crowd's worker threads too.

class Object;
struct Vector3f;

class NavMeshTerrainSource
{
public:
    virtual ~NavMeshTerrainSource() = default;
    // False when no terrain module is there: no terrain gives a height then.
    virtual bool Available() const = 0;
    // The terrain's height at the point, or false when the object is no terrain data or the
    // point lies outside the terrain.
    virtual bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                              float& height) const = 0;
};

// The terrain module's heights; none while the module (or its height sampling) is absent.
const NavMeshTerrainSource& GetModuleTerrainSource();
