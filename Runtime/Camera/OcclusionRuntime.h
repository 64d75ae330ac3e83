#pragma once
// The operations of the occlusion-culling runtime that the scene settings, the
// renderer scene and culling call. The runtime is a platform service: a
// runtime of our own installs itself here, tests install a scripted one. With
// none installed no occlusion data loads and every level is culled with planes.
//
// The runtime owns tomes (loaded occlusion data), query objects, visibility
// objects and shadow cullers; the engine owns the storage blocks it hands over
// and the index lists, whose indices live in engine arrays.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

struct OcclusionTome;
struct OcclusionQuery;
struct OcclusionVisibility;
struct OcclusionShadowCuller;
struct Plane;
struct Sphere;

// A view over caller storage: indices [0, count) of at most capacity.
struct OcclusionIndexList
{
    int32_t* indices = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    void Init(int32_t* storage, int32_t storageCapacity, int32_t initialCount)
    {
        indices = storage;
        capacity = storageCapacity;
        SetCount(initialCount);
    }
    // Never above the capacity.
    void SetCount(int32_t newCount) { count = newCount < capacity ? newCount : capacity; }
};

// The open state of every gate (portal), one byte each, in a caller buffer.
struct OcclusionGateStates
{
    uint8_t* buffer = nullptr;
    size_t size = 0;

    void Init(uint8_t* storage, size_t storageSize)
    {
        buffer = storage;
        size = storageSize;
    }
    void SetGate(int gate, bool open)
    {
        if (gate >= 0 && static_cast<size_t>(gate) < size)
            buffer[gate] = open ? 1 : 0;
    }
};

// The camera of one query: its clip transform, its position and up to four extra clip planes.
struct OcclusionCamera
{
    static constexpr int kMaxUserClipPlanes = 4;
    Matrix4x4f worldToClip;
    Vector3f position;
    int32_t projectionMode = 0;
    int32_t flags = 0;
    const Plane* userClipPlanes = nullptr;
    int32_t userClipPlaneCount = 0;
};

struct OcclusionBox
{
    Vector3f minimum;
    Vector3f maximum;
};

enum
{
    // Storage the engine provides for a query object and for a shadow culler.
    kOcclusionQueryStorageSize = 102400,
    kOcclusionShadowCullerStorageSize = 40975,
    // The query flag culling always sets.
    kOcclusionQueryFlagPortals = 2,
    // The portal query's failure code.
    kOcclusionQueryFailed = 5,
};

class OcclusionRuntime
{
public:
    virtual ~OcclusionRuntime() = default;

    // ---- tomes ----
    // Null when the bytes are no tome at all.
    virtual OcclusionTome* LoadTome(const uint8_t* data, size_t size) = 0;
    // 0 when this runtime can use the tome.
    virtual int GetTomeStatus(const OcclusionTome* tome) = 0;
    // The tome's bytes, written back as the stored occlusion data.
    virtual size_t GetTomeSize(const OcclusionTome* tome) = 0;
    virtual const uint8_t* GetTomeData(const OcclusionTome* tome) = 0;
    virtual void ReleaseTome(OcclusionTome* tome) = 0;
    // Object i and gate j name entries of the scene settings' renderer and portal tables.
    virtual int GetObjectCount(const OcclusionTome* tome) = 0;
    virtual int GetObjectTableIndex(const OcclusionTome* tome, int object) = 0;
    virtual int GetGateCount(const OcclusionTome* tome) = 0;
    virtual int GetGateTableIndex(const OcclusionTome* tome, int gate) = 0;
    virtual int GetClusterCount(const OcclusionTome* tome) = 0;
    // Bytes of the gate-state buffer of the tome.
    virtual size_t GetGateStateBufferSize(const OcclusionTome* tome) = 0;

    // ---- query objects ----
    // In the caller's kOcclusionQueryStorageSize block.
    virtual OcclusionQuery* CreateQuery(void* storage, OcclusionTome* tome) = 0;
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    virtual void SetGateStates(OcclusionQuery* query, const OcclusionGateStates& states) = 0;
    // The culling request's own object, handed to the next queries.
    virtual void SetRequestObject(OcclusionQuery* query, void* requestObject) = 0;

    // ---- visibility of one culling pass ----
    // Ties the caller's object list (visible static objects are written into it) and
    // cluster list together with an occlusion buffer of its own.
    virtual OcclusionVisibility* CreateVisibility(OcclusionIndexList* objects, OcclusionIndexList* clusters) = 0;
    virtual void DestroyVisibility(OcclusionVisibility* visibility) = 0;
    // kOcclusionQueryFailed on failure; otherwise the visibility is filled.
    virtual int QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility* visibility,
                                      const OcclusionCamera& camera) = 0;
    virtual OcclusionIndexList& GetVisibleObjects(OcclusionVisibility* visibility) = 0;
    // True when the box may be visible in the visibility's occlusion buffer.
    virtual bool IsBoxVisible(OcclusionVisibility* visibility, const Vector3f& minimum, const Vector3f& maximum) = 0;

    // ---- lights ----
    // Keeps in the list only the lights (indices into spheres) not proven hidden.
    virtual void QueryLightVisibility(OcclusionQuery* query, OcclusionIndexList& lights, const Sphere* spheres) = 0;

    // ---- shadow casters of a directional light ----
    // In the caller's kOcclusionShadowCullerStorageSize block.
    virtual OcclusionShadowCuller* CreateShadowCuller(void* storage, OcclusionTome* tome,
                                                      OcclusionVisibility* cameraVisibility,
                                                      const Vector3f& towardLight, const OcclusionBox* dynamicBoxes,
                                                      int boxCount, const OcclusionIndexList& cameraVisibleDynamic) = 0;
    virtual void DestroyShadowCuller(OcclusionShadowCuller* culler) = 0;
    // Indices into node group 0.
    virtual void QueryStaticShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler,
                                          OcclusionIndexList& output) = 0;
    // Indices into the box array.
    virtual void QueryDynamicShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler,
                                           OcclusionIndexList& output, const OcclusionBox* boxes, int boxCount) = 0;
};

// Null uninstalls. Not owned.
void SetOcclusionRuntime(OcclusionRuntime* runtime);
OcclusionRuntime* GetOcclusionRuntime();
