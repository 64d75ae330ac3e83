/*
 * Declares overrides for loading tomes, querying them and culling shadow casters, and adds no
 * fields of its own, so what a call works on arrives through its arguments. Control runs from a
 * loaded tome to a query created over it, then to a portal query that takes a camera and a
 * visibility; the object list and box tests take that visibility afterwards. Shadow caster queries
 * need both a query and a culler, and the culler is created from a tome and a camera visibility.
 * Load and create calls pair with release and destroy calls.
 */
#pragma once
// The engine's occlusion runtime over our own tomes (Platform/Occlusion).
// Camera services install it at start-up; tests may install another.

#include "Runtime/Camera/OcclusionRuntime.h"

class TomeOcclusionRuntime : public OcclusionRuntime
{
public:
    OcclusionTome* LoadTome(const uint8_t* data, size_t size) override;
    int GetTomeStatus(const OcclusionTome* tome) override;
    size_t GetTomeSize(const OcclusionTome* tome) override;
    const uint8_t* GetTomeData(const OcclusionTome* tome) override;
    void ReleaseTome(OcclusionTome* tome) override;
    int GetObjectCount(const OcclusionTome* tome) override;
    int GetObjectTableIndex(const OcclusionTome* tome, int object) override;
    int GetGateCount(const OcclusionTome* tome) override;
    int GetGateTableIndex(const OcclusionTome* tome, int gate) override;
    int GetClusterCount(const OcclusionTome* tome) override;
    size_t GetGateStateBufferSize(const OcclusionTome* tome) override;
    // The storage comes from the caller and no size is passed with it, so this call cannot check
    // that it is large enough.
    OcclusionQuery* CreateQuery(void* storage, OcclusionTome* tome) override;
    void DestroyQuery(OcclusionQuery* query) override;
    void SetGateStates(OcclusionQuery* query, const OcclusionGateStates& states) override;
    void SetRequestObject(OcclusionQuery* query, void* requestObject) override;
    OcclusionVisibility* CreateVisibility(OcclusionIndexList* objects, OcclusionIndexList* clusters) override;
    void DestroyVisibility(OcclusionVisibility* visibility) override;
    int QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility* visibility,
                              const OcclusionCamera& camera) override;
    OcclusionIndexList& GetVisibleObjects(OcclusionVisibility* visibility) override;
    bool IsBoxVisible(OcclusionVisibility* visibility, const Vector3f& minimum, const Vector3f& maximum) override;
    // No count comes with the spheres, so the array must cover every light index the call reads.
    void QueryLightVisibility(OcclusionQuery* query, OcclusionIndexList& lights, const Sphere* spheres) override;
    OcclusionShadowCuller* CreateShadowCuller(void* storage, OcclusionTome* tome, OcclusionVisibility* cameraVisibility,
                                              const Vector3f& towardLight, const OcclusionBox* dynamicBoxes,
                                              int boxCount, const OcclusionIndexList& cameraVisibleDynamic) override;
    void DestroyShadowCuller(OcclusionShadowCuller* culler) override;
    void QueryStaticShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler,
                                  OcclusionIndexList& output) override;
    void QueryDynamicShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler, OcclusionIndexList& output,
                                   const OcclusionBox* boxes, int boxCount) override;
};

// The one the camera services install.
TomeOcclusionRuntime& GetTomeOcclusionRuntime();
