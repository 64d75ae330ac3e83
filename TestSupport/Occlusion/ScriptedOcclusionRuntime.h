#pragma once
// An occlusion runtime for tests: every answer comes from lists the test fills.
// A tome is any byte buffer; its object, gate and cluster tables are the
// scripted ones, or, with tablesFromBytes, are read from the bytes themselves
// (byte 0 status, byte 1 object count, byte 2 gate count, byte 3 cluster count,
// then one byte per object and per gate giving its table index), so that
// arbitrary bytes give a tome of bounded size. Calls are counted so that tests
// can see what the engine asked.

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "Runtime/Camera/OcclusionRuntime.h"

class ScriptedOcclusionRuntime : public OcclusionRuntime
{
public:
    // One answer of the portal query: the visible static objects, or the failure code.
    struct PortalAnswer
    {
        int error = 0;
        std::vector<int32_t> visibleObjects;
    };

    ScriptedOcclusionRuntime();
    ~ScriptedOcclusionRuntime() override;

    // ---- scripted answers ----
    bool loadSucceeds = true;
    int tomeStatus = 0;
    bool tablesFromBytes = false;
    std::vector<int32_t> objectTableIndices;
    std::vector<int32_t> gateTableIndices;
    int clusterCount = 1;
    // Consumed one per query; when none are left the query finds every static object visible.
    std::deque<PortalAnswer> portalAnswers;
    // Dynamic boxes hidden by the occlusion buffer, by their minimum corner's x.
    std::set<float> hiddenBoxMinimumX;
    std::vector<int32_t> visibleLights;
    std::vector<int32_t> staticShadowCasters;
    std::vector<int32_t> dynamicShadowCasters;

    // ---- what the engine did ----
    int loadedTomes = 0;
    int releasedTomes = 0;
    int createdQueries = 0;
    int destroyedQueries = 0;
    int portalQueries = 0;
    int liveVisibilities = 0;
    std::vector<uint8_t> lastGateStates;
    int lastQueryFlags = 0;
    void* lastRequestObject = nullptr;
    Vector3f lastLightDirection;
    std::vector<int32_t> lastCameraVisibleDynamic;
    int lastShadowBoxCount = 0;

    // The gate states as the query sees them now.
    std::vector<uint8_t> CurrentGateStates() const;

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
    void QueryLightVisibility(OcclusionQuery* query, OcclusionIndexList& lights, const Sphere* spheres) override;
    OcclusionShadowCuller* CreateShadowCuller(void* storage, OcclusionTome* tome, OcclusionVisibility* cameraVisibility,
                                              const Vector3f& towardLight, const OcclusionBox* dynamicBoxes,
                                              int boxCount, const OcclusionIndexList& cameraVisibleDynamic) override;
    void DestroyShadowCuller(OcclusionShadowCuller* culler) override;
    void QueryStaticShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler,
                                  OcclusionIndexList& output) override;
    void QueryDynamicShadowCasters(OcclusionQuery* query, OcclusionShadowCuller* culler, OcclusionIndexList& output,
                                   const OcclusionBox* boxes, int boxCount) override;

private:
    struct Tome;
    struct Visibility;
    const Tome& TomeOf(const OcclusionTome* tome) const;

    OcclusionGateStates m_GateStates;
};
