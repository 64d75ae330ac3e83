#pragma once
// Heightmap: the height field of one terrain. A grid of Width x Height signed
// 16-bit samples (sample (x, y) at x * Height + y, x along world x, y along
// world z) with a world scale (sample value 32766 is Scale.y high), a pyramid
// of 16 x 16-step patches with their precomputed error and height range, the
// height and normal sampling that trees, grass and height queries use, and
// the physics kit's height field over the same samples, which the terrain
// colliders in its user list wrap in their shapes.

#include <cstdint>
#include <vector>

#include "Runtime/Core/IntrusiveList.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

namespace physics3d
{
class HeightField;
struct HeightFieldDesc;
}
class PhysicMaterial;
class TerrainCollider;
class TerrainData;
class TerrainPatchRenderer;
class VBO;
struct PatchDrawRecord;

// Links a collider into the user list of the heightmap it collides with.
struct HeightmapUserNode : IntrusiveListLink<HeightmapUserNode>
{
    TerrainCollider* collider = nullptr;

    explicit HeightmapUserNode(TerrainCollider* owner = nullptr) : collider(owner) {}
};

class Heightmap
{
public:
    // World height of sample value kMaxHeightSample is Scale.y.
    static constexpr float kMaxHeightSample = 32766.0f;
    static constexpr int kPatchSteps = 16;
    static constexpr int kPatchVertices = 17;

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    // ---- samples ----
    // World height of sample (x, y), each coordinate clamped into the grid.
    float GetHeight(int x, int y) const;
    // As GetHeight, carrying a coordinate off this grid into the neighbouring
    // terrain of the patch renderer (null: no neighbours).
    float GetHeightAcrossNeighbors(int x, int y, const TerrainPatchRenderer* renderer) const;
    // Triangle interpolation of normalised coordinates, split along the
    // diagonal from (x, y) to (x + 1, y + 1).
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f ComputeSobelNormal(int x, int y) const;
    Vector3f ComputeSobelNormalAcrossNeighbors(int x, int y, const TerrainPatchRenderer* renderer) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    // (Scale.x * (Width - 1), Scale.y, Scale.z * (Height - 1)).
    Vector3f GetSize() const;

    // ---- patch pyramid ----
    int GetPatchIndex(int x, int y, int level) const;
    // Patches of every level together.
    int GetTotalPatchCount() const { return TotalPatchCount(m_Levels); }
    static int TotalPatchCount(int levels);
    float GetPatchError(int x, int y, int level) const;
    // Relative to the terrain's origin.
    AABB GetPatchBounds(int x, int y, int level) const;
    float ComputePatchError(int x, int y, int level) const;
    void ComputePatchMinMax(int x, int y, int level);
    // Recomputes every patch whose error is +infinity; their indices go to the list.
    void RecomputeInvalidPatches(std::vector<int>& recomputed);
    // Marks every patch out of date (then RecomputeInvalidPatches rebuilds all).
    void InvalidateAllPatches();

    // ---- physics ----
    // The kit index of the default physic material, 0 when none resolves.
    uint32_t GetMaterialIndex() const;
    // Created first when there is none; null without a physics module.
    physics3d::HeightField* GetHeightField();
    void SyncPhysicsHeightField();
    // SyncPhysicsHeightField, then every user collider rebuilds its shape.
    void UpdatePhysics();
    // The kit's description of the samples, its sample array filled into samples.
    void BuildHeightFieldDesc(physics3d::HeightFieldDesc& desc, std::vector<uint32_t>& samples) const;
    // Colliders that collide with this height field, front first.
    void LinkUser(HeightmapUserNode& node);
    HeightmapUserNode* GetFirstUser() const { return m_Users.IsEmpty() ? nullptr : m_Users.First(); }

    // ---- stored fields ----
    TerrainData* GetOwner() const { return m_Owner; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    bool HasSamples() const { return !m_Heights.empty(); }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    const std::vector<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    // A 16 x 2^levels + 1 grid of the given samples (x-major), scale and
    // levels; the patch arrays are sized and marked out of date.
    void SetSamples(int levels, const std::vector<int16_t>& heights, const Vector3f& scale);
    // Empties the samples and the patch arrays (a refused asset).
    void Clear();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- patch meshes ----
    // The 17 x 17 vertices of patch (x, y, level) into the buffer (normals across the
    // renderer's neighbours); the record gets the vertex count and the patch bounds.
    void UpdatePatchMesh(VBO& buffer, PatchDrawRecord& record, int x, int y, int level,
                         const TerrainPatchRenderer* renderer) const;
    // The shared strip of the stitch mask into the buffer.
    void UpdatePatchIndices(VBO& buffer, PatchDrawRecord& record, int stitchMask) const;

    // Every size the patch arithmetic relies on holds; false with the reason.
    bool Validate(const char*& problem) const;

    // The largest Levels a stored heightmap may have.
    static constexpr int kMaxLevels = 10;

private:
    void ReleaseHeightField();
    // Heights of the patch's 17 x 17 vertices, read without clamping.
    void FillCoarseGrid(int x, int y, int level, float grid[kPatchVertices][kPatchVertices]) const;
    float RawHeight(int x, int y) const { return m_Heights[size_t(x) * size_t(m_Height) + size_t(y)] * m_Scale.y / kMaxHeightSample; }

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    IntrusiveList<HeightmapUserNode> m_Users;
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    physics3d::HeightField* m_HeightField = nullptr;
};
