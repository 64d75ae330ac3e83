/*
 * Answers which objects, boxes and lights may be seen by flooding from the camera's cells through
 * open gates in view. A portal query computes the planes and the reached cells, stores them in the
 * query and copies them into the caller's Visibility. Box tests then read that copy, while light
 * filtering reads the query's own state, so it follows the latest portal query. When the camera is
 * in no cell there is no result, and both later tests hide nothing. The shadow culler does no
 * visibility work and lists indices up to the caller's capacity.
 */
#include "Platform/Occlusion/OcclusionQuery.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/Occlusion/Tome.h"

namespace occlusion
{
static_assert(sizeof(Query) <= kQueryStorageSize, "a query must fit the caller's block");
// The 15 extra bytes are enough to move the object's start up to a 16-byte boundary within the
// block.
static_assert(sizeof(ShadowCuller) + 15 <= kShadowCullerStorageSize, "a shadow culler must fit the caller's block");

// A null buffer or a negative capacity becomes capacity 0, so the query's fill loops never write
// through a null pointer.
Visibility::Visibility(int32_t* objects, int32_t objectCapacity, int32_t* cells, int32_t cellCapacity)
    : m_Objects(objects), m_ObjectCapacity(objects != nullptr ? std::max(0, objectCapacity) : 0), m_Cells(cells),
      m_CellCapacity(cells != nullptr ? std::max(0, cellCapacity) : 0)
{
}

bool Visibility::IsBoxVisible(const TomeBox& box) const
{
    if (!m_HasResult || m_Tome == nullptr)
        return true;
    if (!BoxMayPassPlanes(box, m_Planes, m_PlaneCount))
        return false;
    // Reached cells are tried first because one touch is enough to show the box, even if an
    // unreached cell holds it as well.
    const int cellCount = m_Tome->GetCellCount();
    for (int cell = 0; cell < cellCount; ++cell)
        if (m_Reached[static_cast<size_t>(cell)] && BoxesOverlap(box, m_Tome->GetCell(cell).box))
            return true;
    // Hidden only when one unreached cell holds all of it.
    for (int cell = 0; cell < cellCount; ++cell)
        if (BoxContainsBox(m_Tome->GetCell(cell).box, box))
            return false;
    return true;
}

Query::Query(const Tome* tome) : m_Tome(tome) {}

// Constructs in place and allocates nothing, so the block must stay alive and unmoved until
// Destroy. A block that is too small or misaligned is refused before anything is written.
Query* Query::Create(void* storage, size_t storageSize, const Tome* tome)
{
    if (storage == nullptr || tome == nullptr || storageSize < sizeof(Query) ||
        reinterpret_cast<uintptr_t>(storage) % alignof(Query) != 0)
        return nullptr;
    return new (storage) Query(tome);
}

// Runs the destructor only; the memory stays with the caller.
void Query::Destroy(Query* query)
{
    if (query != nullptr)
        query->~Query();
}

// Keeps the pointer and copies nothing. The bytes must outlive the queries that read them, and a
// change made in place takes effect at the next portal query.
void Query::SetGateStates(const uint8_t* states, size_t size)
{
    m_GateStates = states;
    m_GateStateSize = states != nullptr ? size : 0;
}

bool Query::GateOpen(int gate) const
{
    return m_GateStates == nullptr || static_cast<size_t>(gate) >= m_GateStateSize || m_GateStates[gate] != 0;
}

// The array passed in needs room for kMaxQueryPlanes entries: the six frustum planes come first,
// then up to eight user planes. The return value is the number filled.
int Query::SetupPlanes(const Camera& camera, Plane* planes) const
{
    ExtractClipPlanes(camera.worldToClip, planes);
    const int userCount =
        camera.userClipPlanes != nullptr ? std::clamp(camera.userClipPlaneCount, 0, kMaxUserClipPlanes) : 0;
    for (int i = 0; i < userCount; ++i)
        planes[6 + i] = camera.userClipPlanes[i];
    return 6 + userCount;
}

bool Query::WalkCells(const Camera& camera, const Plane* planes, int planeCount)
{
    const int cellCount = m_Tome->GetCellCount();
    std::memset(m_Reached, 0, static_cast<size_t>(cellCount));
    int queued = 0;
    // Every cell holding the camera starts the walk: overlapping cells all count.
    for (int cell = 0; cell < cellCount; ++cell)
        if (BoxContainsPoint(m_Tome->GetCell(cell).box, camera.position))
        {
            // A cell is marked as it is queued, not as it is taken out, so it enters the queue at
            // most once and kMaxTomeCells slots suffice.
            m_Reached[cell] = 1;
            m_Queue[queued++] = cell;
        }
    if (queued == 0)
        return false;
    // The queue grows while it is walked: cells appended below are visited by this same loop,
    // breadth first, and cycles of gates end at the reached mark.
    for (int head = 0; head < queued; ++head)
    {
        const int cell = m_Queue[head];
        const int32_t* gates = m_Tome->GetCellGates(cell);
        const int gateCount = m_Tome->GetCellGateCount(cell);
        for (int k = 0; k < gateCount; ++k)
        {
            const TomeGate& gate = m_Tome->GetGate(gates[k]);
            // A gate is listed under both cells it joins, so the far side is whichever one is not
            // the current cell.
            const int other = gate.cellA == cell ? gate.cellB : gate.cellA;
            if (m_Reached[other] || !GateOpen(gates[k]) || !BoxMayPassPlanes(gate.box, planes, planeCount))
                continue;
            m_Reached[other] = 1;
            m_Queue[queued++] = other;
        }
    }
    return true;
}

int Query::QueryPortalVisibility(int, Visibility& visibility, const Camera& camera)
{
    // Cleared before the walk, so a failed query leaves an empty answer and not that of an earlier
    // one.
    visibility.m_ObjectCount = 0;
    visibility.m_CellCount = 0;
    visibility.m_HasResult = false;
    m_PlaneCount = SetupPlanes(camera, m_Planes);
    m_HasResult = WalkCells(camera, m_Planes, m_PlaneCount);
    if (!m_HasResult)
        return kQueryFailed;

    const int cellCount = m_Tome->GetCellCount();
    // Past the capacity the remaining cells are dropped without an error. The full set is still
    // kept in m_Reached, so box tests do not suffer from a short buffer.
    for (int cell = 0; cell < cellCount && visibility.m_CellCount < visibility.m_CellCapacity; ++cell)
        if (m_Reached[cell])
            visibility.m_Cells[visibility.m_CellCount++] = cell;
    const int objectCount = m_Tome->GetObjectCount();
    for (int object = 0; object < objectCount && visibility.m_ObjectCount < visibility.m_ObjectCapacity; ++object)
    {
        const TomeObject& record = m_Tome->GetObject(object);
        // An object with a negative cell belongs to no room and is judged by the planes alone.
        // That check must come first, since the cell is used as an index.
        if ((record.cell < 0 || m_Reached[record.cell]) && BoxMayPassPlanes(record.box, m_Planes, m_PlaneCount))
            visibility.m_Objects[visibility.m_ObjectCount++] = object;
    }
    // Planes and reached flags are copied, so a later query does not change this answer. The tome
    // is only pointed to and must outlive it.
    visibility.m_Tome = m_Tome;
    visibility.m_PlaneCount = m_PlaneCount;
    std::copy(m_Planes, m_Planes + m_PlaneCount, visibility.m_Planes);
    visibility.m_Reached.assign(m_Reached, m_Reached + cellCount);
    visibility.m_HasResult = true;
    return 0;
}

// Compacts the list in place: kept never runs ahead of i, so no unread entry is overwritten and
// the order is preserved. Without a result the list and count stay as they were.
void Query::FilterLights(int32_t* indices, int32_t& count, const Sphere* spheres) const
{
    if (!m_HasResult || indices == nullptr || spheres == nullptr)
        return;
    int32_t kept = 0;
    const int cellCount = m_Tome->GetCellCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // Negative entries refer to no sphere; they are passed through untouched.
        if (indices[i] < 0)
        {
            indices[kept++] = indices[i];
            continue;
        }
        const Sphere& sphere = spheres[indices[i]];
        // Cells are tested against the cube around the sphere, which is larger than the sphere and
        // so errs toward keeping the light.
        TomeBox box;
        for (int axis = 0; axis < 3; ++axis)
        {
            box.minimum[axis] = sphere.center[axis] - sphere.radius;
            box.maximum[axis] = sphere.center[axis] + sphere.radius;
        }
        bool visible = SphereMayPassPlanes(sphere, m_Planes, m_PlaneCount);
        if (visible)
        {
            bool touchesReached = false;
            bool insideUnreached = false;
            for (int cell = 0; cell < cellCount && !touchesReached; ++cell)
            {
                const TomeBox& cellBox = m_Tome->GetCell(cell).box;
                touchesReached = m_Reached[cell] && BoxesOverlap(box, cellBox);
                insideUnreached = insideUnreached || (!m_Reached[cell] && BoxContainsBox(cellBox, box));
            }
            visible = touchesReached || !insideUnreached;
        }
        if (visible)
            indices[kept++] = indices[i];
    }
    count = kept;
}

ShadowCuller* ShadowCuller::Create(void* storage, size_t storageSize, const Tome* tome, int dynamicBoxCount)
{
    if (storage == nullptr || tome == nullptr || storageSize < sizeof(ShadowCuller) ||
        reinterpret_cast<uintptr_t>(storage) % alignof(ShadowCuller) != 0)
        return nullptr;
    return new (storage) ShadowCuller(tome, std::max(0, dynamicBoxCount));
}

void ShadowCuller::Destroy(ShadowCuller* culler)
{
    if (culler != nullptr)
        culler->~ShadowCuller();
}

// Casters are object indices 0, 1, 2 and so on, cut at the capacity. With 3 objects and room for 2
// the output is 0, 1. A null output gives count 0.
void ShadowCuller::StaticCasters(int32_t* output, int32_t capacity, int32_t& count) const
{
    count = output != nullptr ? std::min(m_Tome->GetObjectCount(), std::max(0, capacity)) : 0;
    for (int32_t i = 0; i < count; ++i)
        output[i] = i;
}

void ShadowCuller::DynamicCasters(int32_t* output, int32_t capacity, int32_t& count, int boxCount) const
{
    // Boxes beyond the number given at creation are not reported, whatever boxCount asks for.
    const int boxes = std::min(std::max(0, boxCount), m_DynamicBoxCount);
    count = output != nullptr ? std::min(boxes, std::max(0, capacity)) : 0;
    for (int32_t i = 0; i < count; ++i)
        output[i] = i;
}
} // namespace occlusion
