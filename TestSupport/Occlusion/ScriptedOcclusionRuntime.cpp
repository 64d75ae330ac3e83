/*
 * Answers the engine's occlusion calls from the scripted lists and records what was asked.
 * LoadTome and CreateVisibility return heap objects of the structs below behind opaque pointer
 * types, so only pointers they gave out may come back in. Query and culler handles are instead the
 * caller's own storage. CreateQuery stores the tome there, and QueryPortalVisibility reads it back
 * when no scripted answer is left. Gate states are kept once per runtime, so its queries share the
 * last ones set.
 */
#include "TestSupport/Occlusion/ScriptedOcclusionRuntime.h"

#include <algorithm>

struct ScriptedOcclusionRuntime::Tome
{
    std::vector<uint8_t> bytes;
    int status = 0;
    std::vector<int32_t> objects;
    std::vector<int32_t> gates;
    int clusters = 0;
};

// Borrowed from the caller: the lists must outlive the visibility, and deleting it leaves them
// alone.
struct ScriptedOcclusionRuntime::Visibility
{
    OcclusionIndexList* objects = nullptr;
    OcclusionIndexList* clusters = nullptr;
};

namespace scriptedocclusionruntime_detail
{
// Writes the values into the list, as many as fit.
void Fill(OcclusionIndexList& list, const std::vector<int32_t>& values)
{
    // Values past the capacity are dropped: {4, 7, 9} into a capacity of 2 leaves 4 and 7 with a
    // count of 2. An empty vector sets the count to 0, which clears the list.
    int32_t count = 0;
    for (int32_t value : values)
        if (count < list.capacity)
            list.indices[count++] = value;
    list.SetCount(count);
}

// Reads past the end as 0, so a short buffer still fills its tables: bytes {0, 2, 1, 5, 7} give
// two objects with table indices 7 and 0, one gate with index 0, and 5 clusters.
int ByteAt(const std::vector<uint8_t>& bytes, size_t index)
{
    return index < bytes.size() ? bytes[index] : 0;
}
}  // namespace scriptedocclusionruntime_detail

using namespace scriptedocclusionruntime_detail;

ScriptedOcclusionRuntime::ScriptedOcclusionRuntime() = default;
ScriptedOcclusionRuntime::~ScriptedOcclusionRuntime() = default;

const ScriptedOcclusionRuntime::Tome& ScriptedOcclusionRuntime::TomeOf(const OcclusionTome* tome) const
{
    return *reinterpret_cast<const Tome*>(tome);
}

std::vector<uint8_t> ScriptedOcclusionRuntime::CurrentGateStates() const
{
    // Reads through the stored pointer at the time of the call, so the buffer must still be alive;
    // with none set the result is empty.
    if (m_GateStates.buffer == nullptr)
        return {};
    return std::vector<uint8_t>(m_GateStates.buffer, m_GateStates.buffer + m_GateStates.size);
}

OcclusionTome* ScriptedOcclusionRuntime::LoadTome(const uint8_t* data, size_t size)
{
    if (!loadSucceeds)
        return nullptr;
    Tome* tome = new Tome;
    tome->bytes.assign(data, data + size);
    if (tablesFromBytes)
    {
        tome->status = ByteAt(tome->bytes, 0);
        const int objects = ByteAt(tome->bytes, 1);
        const int gates = ByteAt(tome->bytes, 2);
        tome->clusters = ByteAt(tome->bytes, 3);
        // One cursor runs through both tables, so the gates begin right after the last object, at
        // byte 4 + objects.
        size_t cursor = 4;
        for (int i = 0; i < objects; ++i)
            tome->objects.push_back(ByteAt(tome->bytes, cursor++));
        for (int i = 0; i < gates; ++i)
            tome->gates.push_back(ByteAt(tome->bytes, cursor++));
    }
    else
    {
        // Copied at load time: changing the script later affects only tomes loaded after that.
        tome->status = tomeStatus;
        tome->objects = objectTableIndices;
        tome->gates = gateTableIndices;
        tome->clusters = clusterCount;
    }
    ++loadedTomes;
    return reinterpret_cast<OcclusionTome*>(tome);
}

int ScriptedOcclusionRuntime::GetTomeStatus(const OcclusionTome* tome) { return TomeOf(tome).status; }
size_t ScriptedOcclusionRuntime::GetTomeSize(const OcclusionTome* tome) { return TomeOf(tome).bytes.size(); }
const uint8_t* ScriptedOcclusionRuntime::GetTomeData(const OcclusionTome* tome) { return TomeOf(tome).bytes.data(); }

void ScriptedOcclusionRuntime::ReleaseTome(OcclusionTome* tome)
{
    ++releasedTomes;
    delete reinterpret_cast<Tome*>(tome);
}

int ScriptedOcclusionRuntime::GetObjectCount(const OcclusionTome* tome)
{
    return static_cast<int>(TomeOf(tome).objects.size());
}

int ScriptedOcclusionRuntime::GetObjectTableIndex(const OcclusionTome* tome, int object)
{
    return TomeOf(tome).objects[static_cast<size_t>(object)];
}

int ScriptedOcclusionRuntime::GetGateCount(const OcclusionTome* tome)
{
    return static_cast<int>(TomeOf(tome).gates.size());
}

int ScriptedOcclusionRuntime::GetGateTableIndex(const OcclusionTome* tome, int gate)
{
    return TomeOf(tome).gates[static_cast<size_t>(gate)];
}

int ScriptedOcclusionRuntime::GetClusterCount(const OcclusionTome* tome) { return TomeOf(tome).clusters; }

size_t ScriptedOcclusionRuntime::GetGateStateBufferSize(const OcclusionTome* tome)
{
    return TomeOf(tome).gates.size();
}

// The handle is the storage itself, which must be aligned and large enough for one pointer and
// stay alive as long as the query is used.
OcclusionQuery* ScriptedOcclusionRuntime::CreateQuery(void* storage, OcclusionTome* tome)
{
    ++createdQueries;
    // The query remembers its tome in the storage the engine gave.
    *static_cast<OcclusionTome**>(storage) = tome;
    return static_cast<OcclusionQuery*>(storage);
}

void ScriptedOcclusionRuntime::DestroyQuery(OcclusionQuery*)
{
    ++destroyedQueries;
    // Forgets the engine's buffer, so CurrentGateStates returns nothing afterwards instead of
    // reading through an old pointer.
    m_GateStates = OcclusionGateStates();
}

void ScriptedOcclusionRuntime::SetGateStates(OcclusionQuery*, const OcclusionGateStates& states)
{
    m_GateStates = states;
}

void ScriptedOcclusionRuntime::SetRequestObject(OcclusionQuery*, void* requestObject)
{
    lastRequestObject = requestObject;
}

OcclusionVisibility* ScriptedOcclusionRuntime::CreateVisibility(OcclusionIndexList* objects,
                                                                OcclusionIndexList* clusters)
{
    ++liveVisibilities;
    Visibility* visibility = new Visibility{objects, clusters};
    return reinterpret_cast<OcclusionVisibility*>(visibility);
}

void ScriptedOcclusionRuntime::DestroyVisibility(OcclusionVisibility* visibility)
{
    --liveVisibilities;
    delete reinterpret_cast<Visibility*>(visibility);
}

int ScriptedOcclusionRuntime::QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility* visibility,
                                                    const OcclusionCamera&)
{
    ++portalQueries;
    lastQueryFlags = flags;
    // A copy, so the test sees the gates as they were at this query even if the engine changes
    // them later.
    lastGateStates = CurrentGateStates();
    OcclusionIndexList& objects = GetVisibleObjects(visibility);
    if (portalAnswers.empty())
    {
        const Tome& tome = TomeOf(*reinterpret_cast<OcclusionTome**>(query));
        // The default answer holds positions, not table indices: a tome with object table {5, 9}
        // gives {0, 1}.
        std::vector<int32_t> all(tome.objects.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int32_t>(i);
        Fill(objects, all);
        return 0;
    }
    PortalAnswer answer = portalAnswers.front();
    // A failed answer is used up too, and it leaves the visible list as the caller had it.
    portalAnswers.pop_front();
    if (answer.error != 0)
        return answer.error;
    Fill(objects, answer.visibleObjects);
    return 0;
}

OcclusionIndexList& ScriptedOcclusionRuntime::GetVisibleObjects(OcclusionVisibility* visibility)
{
    return *reinterpret_cast<Visibility*>(visibility)->objects;
}

bool ScriptedOcclusionRuntime::IsBoxVisible(OcclusionVisibility*, const Vector3f& minimum, const Vector3f&)
{
    // Only the minimum x counts, by exact float equality, so boxes that share it are hidden
    // together.
    return hiddenBoxMinimumX.count(minimum.x) == 0;
}

void ScriptedOcclusionRuntime::QueryLightVisibility(OcclusionQuery*, OcclusionIndexList& lights, const Sphere*)
{
    // Filters the list in place and keeps its order: lights {3, 1, 4} with visibleLights {4, 3}
    // become {3, 4}. Empty visibleLights hides every light, unlike empty portalAnswers, which
    // shows every object.
    std::vector<int32_t> kept;
    for (int32_t i = 0; i < lights.count; ++i)
        if (std::find(visibleLights.begin(), visibleLights.end(), lights.indices[i]) != visibleLights.end())
            kept.push_back(lights.indices[i]);
    Fill(lights, kept);
}

OcclusionShadowCuller* ScriptedOcclusionRuntime::CreateShadowCuller(void* storage, OcclusionTome*, OcclusionVisibility*,
                                                                    const Vector3f& towardLight, const OcclusionBox*,
                                                                    int boxCount,
                                                                    const OcclusionIndexList& cameraVisibleDynamic)
{
    lastLightDirection = towardLight;
    lastShadowBoxCount = boxCount;
    lastCameraVisibleDynamic.assign(cameraVisibleDynamic.indices, cameraVisibleDynamic.indices + cameraVisibleDynamic.count);
    // Nothing is written to the storage, so DestroyShadowCuller has nothing to undo.
    return static_cast<OcclusionShadowCuller*>(storage);
}

void ScriptedOcclusionRuntime::DestroyShadowCuller(OcclusionShadowCuller*) {}

void ScriptedOcclusionRuntime::QueryStaticShadowCasters(OcclusionQuery*, OcclusionShadowCuller*,
                                                        OcclusionIndexList& output)
{
    Fill(output, staticShadowCasters);
}

void ScriptedOcclusionRuntime::QueryDynamicShadowCasters(OcclusionQuery*, OcclusionShadowCuller*,
                                                         OcclusionIndexList& output, const OcclusionBox*, int)
{
    Fill(output, dynamicShadowCasters);
}
