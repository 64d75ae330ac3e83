#pragma once
// Where new particles start relative to the emitter and which way they leave: spheres,
// hemispheres, cones, boxes and the vertices, edges or triangles of a mesh. The mesh is read once
// into caches on the main thread, so that emission in the update jobs never touches it.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class Mesh;
class Object;
class ParticleArrays;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

enum ParticleShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
};

enum ShapeMeshPlacement
{
    kShapePlaceVertices = 0,
    kShapePlaceEdges = 1,
    kShapePlaceTriangles = 2,
};

struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct ShapeMeshTriangle
{
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    // The owner is the object the sampled mesh tells of its changes.
    explicit ShapeModule(Object* owner = nullptr) : ParticleSystemModule(true), m_MeshUser(owner) {}
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    // Resolves the mesh, joins its user list, reads it into the caches and reseeds. Main thread,
    // with no update job running.
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly);
    // Reads the mesh again (after it changed). Main thread, with no update job running.
    void RebuildMeshCache();
    // The mesh went away: mesh emission stops.
    void ForgetMesh();
    // Null also for a mesh that went away without telling its users (its user list was emptied).
    // Main thread only: the mesh relinks its users while it tells them.
    Mesh* GetMesh() const { return m_MeshUser.IsInList() ? m_Mesh : nullptr; }
    size_t GetMeshVertexCacheSize() const { return m_Vertices.size(); }
    size_t GetMeshTriangleCacheSize() const { return m_Triangles.size(); }

    void ReseedRandom(const ParticleSystemReadOnlyState& readOnly);
    void CheckConsistency();
    // Adds the shape offset to the positions of [first, count) and sets their directions.
    void PlaceNewParticles(const ParticleSystemRuntimeState& state, ParticleArrays& particles,
                           const Matrix4x4f& emitMatrix, size_t first);

    // A box holding every position the shape can emit, scaled, grown by the travel along the
    // possible directions.
    void GetShapeBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float nearTravel,
                        float farTravel) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = 0;
    int32_t meshInstanceID = 0;
    bool randomDirection = false;

private:
    float Draw() { return static_cast<float>(random.Get() & 0x7FFFFFu) * (1.0f / 8388608.0f); }
    Vector3f UnitSpherePoint();
    // (x, y) of a uniform point on the unit disc.
    void DiscPoint(float& x, float& y);
    // Offset and direction of one particle; false when the shape places nothing.
    bool ComputeShape(Vector3f& offset, Vector3f& direction, bool& mayRandomize, ColorRGBA32& tint);
    bool ComputeMeshShape(Vector3f& offset, Vector3f& direction, ColorRGBA32& tint);
    const ShapeMeshTriangle& PickTriangle();

    XorShift128 random;
    Mesh* m_Mesh = nullptr;
    MeshUserNode m_MeshUser;
    std::vector<ShapeMeshVertex> m_Vertices;
    std::vector<ShapeMeshTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
    // Whether a mesh was resolved when the caches were last read: what the update jobs look at.
    bool m_MeshResolved = false;
    // The box of the cached vertices, every place mesh emission can start from: the vertices any
    // vertex, edges and triangles those of the first submesh. A stored submesh box may be empty or
    // leave out vertices no triangle names.
    AABB m_MeshBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
