#pragma once
// ParticleSystemRenderer: the renderer that draws the particles of the particle system on its game
// object, together with those of descendant systems that have no renderer of their own, as
// camera-facing, stretched, horizontal or vertical quads. It holds the drawing settings and the box
// the system hands it after each update, and takes part in the renderer scene only while its game
// object has a particle system.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/MeshUserList.h"

class Mesh;
class ParticleSystem;
struct BatchInstance;

enum ParticleRenderMode
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

enum ParticleSortMode
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortYoungestFirst = 2,
    kParticleSortOldestFirst = 3,
};

class ParticleSystemRenderer : public Renderer
{
public:
    static constexpr int kClassID = kParticleSystemRendererClassID;
    static constexpr int kMeshSlots = 4;

    explicit ParticleSystemRenderer(MemoryLabel label);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateLocalAABB() override;
    // Particles are simulated and drawn without the transform's scale, and so is their world box:
    // the particle box carried by the world position and rotation alone.
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    float GetSortingFudge() const override { return sortingFudge; }

    // The box of the particles in this renderer's local space; queues a scene update.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalAABB() const { return m_ParticleBounds; }
    // The usable meshes of the four mesh fields, packed to the front, with the triangle indices of
    // their first submesh; the renderer joins each mesh's user list once.
    void RebuildMeshCache();
    // Clears every slot that holds the mesh; later slots keep their place.
    void OnMeshDeleted(const Mesh* mesh);
    // Null also for a mesh that went away without telling its users (its user list was emptied).
    Mesh* GetCachedMesh(int slot) const;
    const std::vector<uint16_t>& GetMeshIndices(int slot) const { return m_MeshIndices[slot]; }
    // Takes the renderer into the scene while its game object has a particle system.
    void UpdateRenderable();
    ParticleSystem* GetParticleSystem() const;

    // The batched draw of consecutive particle renderers sharing one pass.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels);

    int32_t renderMode = kParticleRenderBillboard;
    int32_t sortMode = kParticleSortNone;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t meshIDs[kMeshSlots] = {0, 0, 0, 0};

private:
    // Brings the sizes and the normal direction into range without touching other objects.
    void ClampSettings();

    AABB m_ParticleBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Mesh* m_CachedMeshes[kMeshSlots] = {nullptr, nullptr, nullptr, nullptr};
    MeshUserNode m_MeshUserNodes[kMeshSlots] = {MeshUserNode(this), MeshUserNode(this), MeshUserNode(this),
                                                MeshUserNode(this)};
    std::vector<uint16_t> m_MeshIndices[kMeshSlots];
};

// The renderer on the system's game object, or null.
ParticleSystemRenderer* GetParticleSystemRenderer(const ParticleSystem& system);
// The systems on the direct children of the system's game object, in child order.
std::vector<ParticleSystem*> GetChildParticleSystems(ParticleSystem& system);
// Grows the box (min, max corners) by the particles of the system and of its renderer-less
// descendants; with first set the box is replaced by the system's own.
void CombineParticleSystemBounds(ParticleSystem& system, Vector3f& boundsMin, Vector3f& boundsMax, bool first);
// Mesh particles turn about their rotation axes: the system's arrays (and those of renderer-less
// descendants; with first set the system's own renderer does not stop the walk) keep one.
void PrepareMeshParticles(ParticleSystem& system, bool first);

void RegisterParticleSystemRendererClass();
