#pragma once
// TerrainPatchRenderer: draws one terrain for one camera as a quad-tree of
// 17 x 17-vertex patches. Each frame it selects every patch's level from its
// precomputed error and its distance to the camera, keeps drawn neighbours
// within one level of each other (across the borders of neighbouring
// terrains too), works out which edges of each drawn patch are stitched to a
// coarser neighbour, and queues one node renderer per material pass for each
// drawn patch. Patch vertex buffers are recycled through a free list; the 16
// index strips, one per stitch mask, are shared by every terrain.

#include <cstdint>
#include <list>
#include <vector>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/SplatMaterialSet.h"
#include "Runtime/Terrain/TerrainPatch.h"

class Camera;
class Material;
class TerrainData;
class VBO;

enum TerrainNeighborSide
{
    kNeighborPlusZ = 0,
    kNeighborPlusX = 1,
    kNeighborMinusZ = 2,
    kNeighborMinusX = 3,
};

class TerrainPatchRenderer
{
public:
    TerrainPatchRenderer(int terrainDataInstanceID, const Vector3f& position, int lightmapIndex);
    ~TerrainPatchRenderer();
    TerrainPatchRenderer(const TerrainPatchRenderer&) = delete;
    TerrainPatchRenderer& operator=(const TerrainPatchRenderer&) = delete;

    void SelectLOD(Camera& camera, int maximumLOD, float pixelError, float basemapDistance);
    // After every terrain of the pass selected and got its neighbours.
    void EnforceLevelRule();
    void Submit(Camera& camera, int layer, bool castShadows, Material* materialTemplate);
    VBO* AcquireVertexBuffer();
    void ReloadErrors();
    void ReloadBounds();
    // Heights or size changed: every patch and material is made anew.
    void Rebuild();
    void ReleaseAllBuffers();
    void SetLightmapIndex(int lightmapIndex) { m_LightmapIndex = lightmapIndex; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

    // Neighbours by side (TerrainNeighborSide); null when absent.
    void SetNeighbor(int side, TerrainPatchRenderer* neighbor) { m_Neighbors[side] = neighbor; }
    TerrainPatchRenderer* GetNeighbor(int side) const { return m_Neighbors[side]; }
    // The patch at (x, y, level), carried into a neighbour when off this grid; owner receives its renderer.
    TerrainPatch* FindPatch(int x, int y, int level, TerrainPatchRenderer*& owner);
    // Bit 2^i set when the edge toward direction i is full (not stitched).
    int StitchMask(const TerrainPatch& patch);

    TerrainData* GetTerrainData() const { return m_TerrainData.Get(); }
    int GetTerrainDataID() const { return m_TerrainData.GetInstanceID(); }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetPosition() const { return m_Position; }
    std::vector<TerrainPatch>& GetPatches() { return m_Patches; }
    TerrainPatch& GetRoot() { return m_Patches.back(); }
    size_t GetFreeBufferCount() const { return m_FreeBuffers.size(); }

    // The shared triangle strip of a stitch mask (mask & 15), built on first use; empty when the
    // triangles could not be made one strip.
    static void GetPatchIndexStrip(int mask, const uint16_t*& indices, int& count);
    // The triangle list of a stitch mask, before it becomes a strip (vertex (i, j) is 17 i + j).
    static void BuildPatchTriangles(int mask, std::vector<uint32_t>& triangles);

private:
    int PatchIndex(int x, int y, int level) const;
    TerrainPatch& Child(const TerrainPatch& patch, int child);
    void BuildPatches();
    void MarkPatch(TerrainPatch& patch);
    void MarkDescendantsNotDrawn(TerrainPatch& patch);
    void SetDrawnAt(TerrainPatch& patch);
    void EnforceLevelRuleAt(TerrainPatch& patch);
    void EnforceStep(TerrainPatch& patch);
    void ForceSplit(TerrainPatch& patch);
    void SubmitPatch(TerrainPatch& patch);
    void ReleaseSubtree(TerrainPatch& patch);
    void ReleasePatchBuffer(TerrainPatch& patch);
    void QueuePatchRenderers(TerrainPatch& patch);
    float SquaredDistanceToCamera(const TerrainPatch& patch) const;
    void DeleteFreeBuffers();

    TerrainPatchRenderer* m_Neighbors[4] = {};
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    std::vector<TerrainPatch> m_Patches;
    int m_Levels = 0;
    SplatMaterialSet* m_MaterialSet = nullptr;
    Vector3f m_Position;
    bool m_CastShadows = true;
    Vector3f m_CameraPosition;
    int m_MaximumLODLevel = 0;
    float m_ErrorScale = 0.0f;
    float m_BasemapDistanceSquared = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BasemapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Material** m_SplatMaterials = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
    std::list<VBO*> m_FreeBuffers;
};
