#pragma once
// Cloth: the base of the cloth components. It holds the settings every cloth
// shares, builds the simulation buffers and the cooked kit cloth mesh from a
// Mesh, fills the shared part of the kit's cloth description, passes setting
// changes to a live kit cloth, applies the external and random acceleration
// each fixed step, and pauses and resumes the simulation. The kit writes the
// simulated positions, normals and indices straight into the buffers here.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManagerNode.h"
#include "Runtime/Objects/PPtr.h"

namespace physics3d
{
class Cloth;
class ClothMesh;
class Scene;
struct ClothDesc;
struct MeshData;
}
class Mesh;

namespace Zelvo
{
class Cloth : public Behaviour
{
public:
    static constexpr int kClassID = kClothClassID;
    // The wake-up counter of a cloth the component wakes (the kit's default).
    static constexpr float kWakeUpCounter = 0.39999998f;

    explicit Cloth(MemoryLabel label);
    ~Cloth() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Takes over the vertices and triangles the kit added by tearing.
    virtual void UpdateTornVertices();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual void CreateCloth() = 0;
    virtual void ReleaseCloth();

    // Out-of-range values log an error and are replaced (see the .cpp).
    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetThickness(float value);
    float GetThickness() const { return m_Thickness; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    // One more (pause) or one fewer reason to keep the cloth asleep.
    void AddPauseRequest(bool pause);
    int GetPauseCount() const { return m_PauseCount; }
    physics3d::Cloth* GetKitCloth() const { return m_KitCloth; }

    // What a renderer draws: the render buffers (the simulation buffers when shared).
    const Vector3f* GetRenderPositions() const;
    const Vector3f* GetRenderNormals() const;
    const uint16_t* GetRenderIndices() const;
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    uint32_t GetProcessedVertexCount() const { return m_ProcessedVertexCount; }
    uint32_t GetProcessedIndexCount() const { return m_ProcessedIndexCount; }
    const std::vector<Vector2f>& GetUV() const { return m_UV; }
    const std::vector<Vector2f>& GetUV2() const { return m_UV2; }
    const std::vector<ColorRGBA32>& GetColors() const { return m_Colors; }
    const std::vector<Vector4f>& GetTangents() const { return m_Tangents; }
    bool UsesSplitBuffers() const { return m_SplitBuffers; }
    // The kit's counters.
    uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
    // A renderer took the kit's output: the counter reads 0 until the kit writes again.
    void MarkKitOutputConsumed() { m_KitVertexCount = 0; }
    // One colour per render vertex; vertices without one are white.
    const std::vector<ColorRGBA32>& GetRenderColors();
    uint32_t GetKitIndexCount() const { return m_KitIndexCount; }

    // The one generator of the random acceleration, shared by every cloth.
    static void ResetRandomGenerator();
    static uint32_t NextRandom();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // Builds the buffers from the mesh; false (the cloth is not made) on failure.
    bool SetupMeshData(const Mesh& mesh, bool toWorld, bool forceSharing, int growth);
    // Null, with "Failed cooking cloth", when cooking fails.
    physics3d::ClothMesh* CookClothMesh(bool tearable);
    // False without a cooked mesh.
    bool SetupClothDesc(physics3d::ClothDesc& desc, bool tearable);
    void SetKitFlag(uint32_t flag, bool set);
    // x, y, z from the shared generator, each within ± the random acceleration.
    Vector3f DrawRandomAcceleration();
    // Validation for the setters: the value within the bounds, else the
    // bound (or, where the bound itself is not allowed, the replacement).
    static float CheckUnitRange(float value);
    static float CheckPositive(float value, float replacement);
    static float CheckNonNegative(float value);
    // Settings stored in level files that are not finite are replaced by the defaults.
    void SanitizeStoredSettings();
    void ApplyBaseSettings();

    physics3d::Cloth* m_KitCloth = nullptr;
    physics3d::Scene* m_Scene = nullptr;
    int m_PauseCount = 0;
    bool m_PausedBySelf = false;
    bool m_NeedsWakeUp = false;

    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    // Simulation buffers the kit writes, and its counters.
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<uint16_t> m_Indices;
    std::vector<uint16_t> m_ParentIndices;
    uint32_t m_KitVertexCount = 0;
    uint32_t m_KitIndexCount = 0;
    uint32_t m_KitParentIndexCount = 0;
    uint32_t m_ProcessedVertexCount = 0;
    uint32_t m_ProcessedIndexCount = 0;
    // Split buffers only: drawing follows the source mesh's vertices.
    std::vector<Vector3f> m_RenderPositions;
    std::vector<Vector3f> m_RenderNormals;
    std::vector<uint16_t> m_RenderIndices;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    std::vector<Vector2f> m_UV;
    std::vector<Vector2f> m_UV2;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<Vector4f> m_Tangents;
    // Per source vertex, its welded simulation vertex; empty when shared.
    std::vector<uint16_t> m_WeldMap;
    // Split buffers: per simulation vertex, its render vertex (the source
    // vertex that first produced it, or the render vertex a torn one got).
    std::vector<uint16_t> m_SimToRender;
    bool m_SplitBuffers = false;
    // Indices of the mesh as cooked (the kit's own index count grows by tearing).
    uint32_t m_SourceIndexCount = 0;

private:
    // The steps of SetupMeshData (in ClothMeshData.cpp).
    struct SourceMesh;
    // False, with an error, when the mesh has no triangles or too many vertices for its growth.
    static bool ReadSourceMesh(const Mesh& mesh, int growth, SourceMesh& source);
    // True when a welded vertex stands for source vertices of other texture coordinates or colours.
    static bool NeedsSplitBuffers(const SourceMesh& source);
    void SetupWeldMaps(const SourceMesh& source, bool forceSharing, int growth);
    // The simulation buffers' size: room for the growth, and for as many vertices as the kit had.
    size_t SetupSimulationBuffers(const SourceMesh& source, int growth);
    // The render attributes' size; renderToSource gets the source vertex each render vertex shows.
    size_t SetupRenderBuffers(const Mesh& mesh, const SourceMesh& source, int growth, size_t simSize,
                              std::vector<uint32_t>& renderToSource);
    void SetupNormals(const SourceMesh& source);
    // The first vertexCount simulation vertices, their normals and the tangents, into world space.
    void MoveSimulationToWorld(uint32_t vertexCount);
    void CopySimulationToRender(const std::vector<uint16_t>& weld);
    void ApplyRandomAcceleration();

    BehaviourManagerNode m_FixedNode;
};
}

void RegisterClothClass();
