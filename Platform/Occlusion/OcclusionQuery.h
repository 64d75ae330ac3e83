#pragma once
// The queries over a tome. Every answer is conservative: nothing that plane
// culling would show is hidden unless a reached cell structure proves it.
//
// Portal visibility walks cells from the camera's cell through open gates
// whose portal box passes the camera planes (and the user clip planes); a
// static object is visible when its cell was reached and its box passes the
// planes. A camera in no cell gets kQueryFailed and the caller culls with planes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Occlusion/OcclusionGeometry.h"

namespace occlusion
{
class Tome;

constexpr size_t kQueryStorageSize = 102400;
constexpr size_t kShadowCullerStorageSize = 40975;
constexpr int kQueryFailed = 5;
// User clip planes past these are left out, which only shows more.
constexpr int kMaxUserClipPlanes = 8;
constexpr int kMaxQueryPlanes = 6 + kMaxUserClipPlanes;

struct Camera
{
    float worldToClip[16] = {};
    float position[3] = {0, 0, 0};
    const Plane* userClipPlanes = nullptr;
    int userClipPlaneCount = 0;
};

// The answer of one portal query, kept for the box tests that follow it. The
// visible objects and reached cells go into caller storage.
class Visibility
{
public:
    Visibility(int32_t* objects, int32_t objectCapacity, int32_t* cells, int32_t cellCapacity);

    int32_t GetObjectCount() const { return m_ObjectCount; }
    int32_t GetCellCount() const { return m_CellCount; }
    bool HasResult() const { return m_HasResult; }
    // True when the box may be seen: it passes the planes and touches a reached
    // cell or lies in no single unreached cell. True before any query.
    bool IsBoxVisible(const TomeBox& box) const;

private:
    friend class Query;

    int32_t* m_Objects;
    int32_t m_ObjectCapacity;
    int32_t m_ObjectCount = 0;
    int32_t* m_Cells;
    int32_t m_CellCapacity;
    int32_t m_CellCount = 0;
    bool m_HasResult = false;
    const Tome* m_Tome = nullptr;
    int m_PlaneCount = 0;
    Plane m_Planes[kMaxQueryPlanes];
    std::vector<uint8_t> m_Reached;
};

// Lives in the caller's kQueryStorageSize block.
class Query
{
public:
    // Null without storage or tome.
    static Query* Create(void* storage, size_t storageSize, const Tome* tome);
    static void Destroy(Query* query);

    // One byte a gate, 0 closed; gates past the buffer, or all without one, are open.
    void SetGateStates(const uint8_t* states, size_t size);
    void SetRequestObject(void* requestObject) { m_RequestObject = requestObject; }
    void* GetRequestObject() const { return m_RequestObject; }

    // 0, or kQueryFailed when the camera is in no cell.
    int QueryPortalVisibility(int flags, Visibility& visibility, const Camera& camera);
    // Keeps in indices[0, count) the lights whose sphere may be seen after the last portal query.
    void FilterLights(int32_t* indices, int32_t& count, const Sphere* spheres) const;

private:
    explicit Query(const Tome* tome);
    bool GateOpen(int gate) const;
    int SetupPlanes(const Camera& camera, Plane* planes) const;
    bool WalkCells(const Camera& camera, const Plane* planes, int planeCount);

    const Tome* m_Tome;
    const uint8_t* m_GateStates = nullptr;
    size_t m_GateStateSize = 0;
    void* m_RequestObject = nullptr;
    bool m_HasResult = false;
    int m_PlaneCount = 0;
    Plane m_Planes[kMaxQueryPlanes];
    uint8_t m_Reached[kMaxTomeCells];
    int32_t m_Queue[kMaxTomeCells];
};

// Shadow casters of one directional light; lives in the caller's
// kShadowCullerStorageSize block. It proves nothing hidden: every static
// caster and every dynamic box comes back, within the output's capacity.
class ShadowCuller
{
public:
    static ShadowCuller* Create(void* storage, size_t storageSize, const Tome* tome, int dynamicBoxCount);
    static void Destroy(ShadowCuller* culler);

    void StaticCasters(int32_t* output, int32_t capacity, int32_t& count) const;
    void DynamicCasters(int32_t* output, int32_t capacity, int32_t& count, int boxCount) const;

private:
    ShadowCuller(const Tome* tome, int dynamicBoxCount) : m_Tome(tome), m_DynamicBoxCount(dynamicBoxCount) {}

    const Tome* m_Tome;
    int m_DynamicBoxCount;
};
} // namespace occlusion
