/*
 * Adapts the engine's occlusion interface to the platform's tome library. The engine holds opaque
 * handles that are really the library's own objects, so most methods cast a handle, check it for
 * null or range where needed, and forward the call. A visibility handle is the exception: it
 * points to a TomeVisibility, which ties the engine's index lists to the library's result object.
 * A query runs in the order load tome, create query and visibility, set gate states, query; the
 * list counts are updated at the end of that query.
 */
#include "Runtime/Camera/TomeOcclusionRuntime.h"

#include <algorithm>
#include <vector>

#include "Platform/Occlusion/OcclusionQuery.h"
#include "Platform/Occlusion/Tome.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Sphere.h"

// Create receives the engine's constant as the size of a block the caller supplies, so both sides
// have to mean the same number of bytes.
static_assert(kOcclusionQueryStorageSize == occlusion::kQueryStorageSize, "the query block sizes must agree");
static_assert(kOcclusionShadowCullerStorageSize == occlusion::kShadowCullerStorageSize,
              "the shadow culler block sizes must agree");
// Query results are returned to the engine untranslated, next to this file's own
// kOcclusionQueryFailed.
static_assert(kOcclusionQueryFailed == occlusion::kQueryFailed, "the failure codes must agree");

namespace tomeocclusionruntime_detail
{
// The engine's opaque handles are the runtime's own objects. The platform
// visibility writes into the engine's lists, whose counts follow each query.
struct TomeVisibility
{
    TomeVisibility(OcclusionIndexList* objectList, OcclusionIndexList* clusterList)
        : objects(objectList), clusters(clusterList),
          visibility(objectList != nullptr ? objectList->indices : nullptr,
                     objectList != nullptr ? objectList->capacity : 0,
                     clusterList != nullptr ? clusterList->indices : nullptr,
                     clusterList != nullptr ? clusterList->capacity : 0)
    {
    }

    OcclusionIndexList* objects;
    OcclusionIndexList* clusters;
    occlusion::Visibility visibility;
    // Handed out by GetVisibleObjects when no object list was given, so that it can still return a
    // reference.
    OcclusionIndexList emptyObjects;
};

// Dereferences, so the handle must not be null; callers test it first. The pointer overload below
// lets null through.
const occlusion::Tome& TomeOf(const OcclusionTome* tome)
{
    return *reinterpret_cast<const occlusion::Tome*>(tome);
}

occlusion::Tome* TomeOf(OcclusionTome* tome)
{
    return reinterpret_cast<occlusion::Tome*>(tome);
}

occlusion::Query& QueryOf(OcclusionQuery* query)
{
    return *reinterpret_cast<occlusion::Query*>(query);
}

TomeVisibility* VisibilityOf(OcclusionVisibility* visibility)
{
    return reinterpret_cast<TomeVisibility*>(visibility);
}

occlusion::ShadowCuller* CullerOf(OcclusionShadowCuller* culler)
{
    return reinterpret_cast<occlusion::ShadowCuller*>(culler);
}

occlusion::TomeBox ToBox(const Vector3f& minimum, const Vector3f& maximum)
{
    occlusion::TomeBox box;
    for (int axis = 0; axis < 3; ++axis)
    {
        box.minimum[axis] = minimum[axis];
        box.maximum[axis] = maximum[axis];
    }
    return box;
}

TomeOcclusionRuntime g_Runtime;
} // namespace tomeocclusionruntime_detail

using namespace tomeocclusionruntime_detail;

TomeOcclusionRuntime& GetTomeOcclusionRuntime()
{
    return g_Runtime;
}

OcclusionTome* TomeOcclusionRuntime::LoadTome(const uint8_t* data, size_t size)
{
    // The caller owns the result and gives it back through ReleaseTome.
    return reinterpret_cast<OcclusionTome*>(occlusion::Tome::Load(data, size));
}

int TomeOcclusionRuntime::GetTomeStatus(const OcclusionTome* tome)
{
    // A null tome reports the old-version status, not a separate code.
    return tome != nullptr ? TomeOf(tome).GetStatus() : occlusion::kTomeOldVersion;
}

size_t TomeOcclusionRuntime::GetTomeSize(const OcclusionTome* tome)
{
    return tome != nullptr ? TomeOf(tome).GetSize() : 0;
}

const uint8_t* TomeOcclusionRuntime::GetTomeData(const OcclusionTome* tome)
{
    return tome != nullptr ? TomeOf(tome).GetData() : nullptr;
}

void TomeOcclusionRuntime::ReleaseTome(OcclusionTome* tome)
{
    // The cast back to the real type is what makes the delete run the right destructor. Null is
    // allowed.
    delete TomeOf(tome);
}

int TomeOcclusionRuntime::GetObjectCount(const OcclusionTome* tome)
{
    return tome != nullptr ? TomeOf(tome).GetObjectCount() : 0;
}

int TomeOcclusionRuntime::GetObjectTableIndex(const OcclusionTome* tome, int object)
{
    // -1 stands for no tome or an object number out of range. A stored table index is passed on as
    // it is, so it may itself be negative or lie past the renderer table, and callers have to
    // check it.
    if (tome == nullptr || object < 0 || object >= TomeOf(tome).GetObjectCount())
        return -1;
    return TomeOf(tome).GetObject(object).tableIndex;
}

int TomeOcclusionRuntime::GetGateCount(const OcclusionTome* tome)
{
    return tome != nullptr ? TomeOf(tome).GetGateCount() : 0;
}

int TomeOcclusionRuntime::GetGateTableIndex(const OcclusionTome* tome, int gate)
{
    if (tome == nullptr || gate < 0 || gate >= TomeOf(tome).GetGateCount())
        return -1;
    // Gate indices continue after the renderer table: with three renderers, index 3 is the first
    // portal.
    return TomeOf(tome).GetGate(gate).tableIndex;
}

int TomeOcclusionRuntime::GetClusterCount(const OcclusionTome* tome)
{
    return tome != nullptr ? TomeOf(tome).GetCellCount() : 0;
}

size_t TomeOcclusionRuntime::GetGateStateBufferSize(const OcclusionTome* tome)
{
    // One unit for each gate, and 0 without a tome, since GetGateCount handles null.
    return static_cast<size_t>(GetGateCount(tome));
}

OcclusionQuery* TomeOcclusionRuntime::CreateQuery(void* storage, OcclusionTome* tome)
{
    // The query is built in the caller's storage, which must hold at least
    // kOcclusionQueryStorageSize bytes and stay valid until DestroyQuery.
    return reinterpret_cast<OcclusionQuery*>(
        occlusion::Query::Create(storage, kOcclusionQueryStorageSize, TomeOf(tome)));
}

void TomeOcclusionRuntime::DestroyQuery(OcclusionQuery* query)
{
    occlusion::Query::Destroy(reinterpret_cast<occlusion::Query*>(query));
}

void TomeOcclusionRuntime::SetGateStates(OcclusionQuery* query, const OcclusionGateStates& states)
{
    if (query != nullptr)
        QueryOf(query).SetGateStates(states.buffer, states.size);
}

void TomeOcclusionRuntime::SetRequestObject(OcclusionQuery* query, void* requestObject)
{
    if (query != nullptr)
        QueryOf(query).SetRequestObject(requestObject);
}

OcclusionVisibility* TomeOcclusionRuntime::CreateVisibility(OcclusionIndexList* objects, OcclusionIndexList* clusters)
{
    return reinterpret_cast<OcclusionVisibility*>(new TomeVisibility(objects, clusters));
}

void TomeOcclusionRuntime::DestroyVisibility(OcclusionVisibility* visibility)
{
    // Frees the wrapper alone; the index lists remain with whoever supplied them.
    delete VisibilityOf(visibility);
}

int TomeOcclusionRuntime::QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility* visibility,
                                                const OcclusionCamera& camera)
{
    // Leaves early, so the lists keep the counts they had before the call.
    if (query == nullptr || visibility == nullptr)
        return kOcclusionQueryFailed;
    occlusion::Camera platformCamera;
    for (int i = 0; i < 16; ++i)
        platformCamera.worldToClip[i] = camera.worldToClip[i];
    for (int axis = 0; axis < 3; ++axis)
        platformCamera.position[axis] = camera.position[axis];
    occlusion::Plane userPlanes[occlusion::kMaxUserClipPlanes];
    // A missing plane array counts as none. A negative count becomes 0 and one above
    // kMaxUserClipPlanes is cut to that limit, so the fixed array cannot overflow; the planes
    // beyond it are ignored.
    const int userCount = camera.userClipPlanes != nullptr
                              ? std::min(std::max(camera.userClipPlaneCount, 0), occlusion::kMaxUserClipPlanes)
                              : 0;
    for (int i = 0; i < userCount; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
            userPlanes[i].normal[axis] = camera.userClipPlanes[i].normal[axis];
        userPlanes[i].distance = camera.userClipPlanes[i].distance;
    }
    // Points at the local array, which is valid just for the query call below.
    platformCamera.userClipPlanes = userPlanes;
    platformCamera.userClipPlaneCount = userCount;

    TomeVisibility& tomeVisibility = *VisibilityOf(visibility);
    const int error = QueryOf(query).QueryPortalVisibility(flags, tomeVisibility.visibility, platformCamera);
    // The counts are copied whatever the query returned, so after a failure they show what the
    // library reported and not the previous query's numbers.
    if (tomeVisibility.objects != nullptr)
        tomeVisibility.objects->SetCount(tomeVisibility.visibility.GetObjectCount());
    if (tomeVisibility.clusters != nullptr)
        tomeVisibility.clusters->SetCount(tomeVisibility.visibility.GetCellCount());
    return error;
}

OcclusionIndexList& TomeOcclusionRuntime::GetVisibleObjects(OcclusionVisibility* visibility)
{
    TomeVisibility& tomeVisibility = *VisibilityOf(visibility);
    // The returned reference is either the caller's list or the empty one inside the handle, which
    // dies with DestroyVisibility.
    if (tomeVisibility.objects == nullptr)
        return tomeVisibility.emptyObjects;
    return *tomeVisibility.objects;
}

bool TomeOcclusionRuntime::IsBoxVisible(OcclusionVisibility* visibility, const Vector3f& minimum,
                                        const Vector3f& maximum)
{
    // Without a visibility object nothing can be ruled out, so the box counts as visible.
    return visibility == nullptr || VisibilityOf(visibility)->visibility.IsBoxVisible(ToBox(minimum, maximum));
}

void TomeOcclusionRuntime::QueryLightVisibility(OcclusionQuery* query, OcclusionIndexList& lights,
                                                const Sphere* spheres)
{
    if (query == nullptr || spheres == nullptr || lights.indices == nullptr)
        return;
    // The library looks spheres up by light index, not by position in the list, so the array has
    // to reach the largest index. For indices {4, 1} it gets five spheres, of which slots 1 and 4
    // are filled. An empty list gives -1 + 1 = 0 spheres.
    int32_t largest = -1;
    for (int32_t i = 0; i < lights.count; ++i)
        largest = std::max(largest, lights.indices[i]);
    std::vector<occlusion::Sphere> converted(static_cast<size_t>(largest + 1));
    for (int32_t i = 0; i < lights.count; ++i)
    {
        const int32_t index = lights.indices[i];
        if (index < 0)
            continue;
        for (int axis = 0; axis < 3; ++axis)
            converted[static_cast<size_t>(index)].center[axis] = spheres[index].center[axis];
        converted[static_cast<size_t>(index)].radius = spheres[index].radius;
    }
    // Passed as a local that the filter may lower while it compacts the index array in place;
    // SetCount then publishes the new length.
    int32_t count = lights.count;
    QueryOf(query).FilterLights(lights.indices, count, converted.data());
    lights.SetCount(count);
}

OcclusionShadowCuller* TomeOcclusionRuntime::CreateShadowCuller(void* storage, OcclusionTome* tome,
                                                                OcclusionVisibility*, const Vector3f&,
                                                                const OcclusionBox*, int boxCount,
                                                                const OcclusionIndexList&)
{
    // Just the storage, the tome and the number of boxes are used. Visibility, direction, box
    // contents and the index list are ignored, so what the camera sees does not narrow the set of
    // casters.
    return reinterpret_cast<OcclusionShadowCuller*>(
        occlusion::ShadowCuller::Create(storage, kOcclusionShadowCullerStorageSize, TomeOf(tome), boxCount));
}

void TomeOcclusionRuntime::DestroyShadowCuller(OcclusionShadowCuller* culler)
{
    occlusion::ShadowCuller::Destroy(CullerOf(culler));
}

void TomeOcclusionRuntime::QueryStaticShadowCasters(OcclusionQuery*, OcclusionShadowCuller* culler,
                                                    OcclusionIndexList& output)
{
    // Starting from 0 means a null culler yields an empty list and not the count left from earlier
    // use.
    int32_t count = 0;
    if (culler != nullptr)
        CullerOf(culler)->StaticCasters(output.indices, output.capacity, count);
    output.SetCount(count);
}

void TomeOcclusionRuntime::QueryDynamicShadowCasters(OcclusionQuery*, OcclusionShadowCuller* culler,
                                                     OcclusionIndexList& output, const OcclusionBox*, int boxCount)
{
    int32_t count = 0;
    if (culler != nullptr)
        CullerOf(culler)->DynamicCasters(output.indices, output.capacity, count, boxCount);
    output.SetCount(count);
}
