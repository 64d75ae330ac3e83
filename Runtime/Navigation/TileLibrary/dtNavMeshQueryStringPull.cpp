// The corners of a polygon path: the funnel pulled along the path's portals, each portal found once
// (or read from the memo of the pull before), the list of corners noting the prefix a smaller
// capacity would end at.
#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace dtnavmeshquerystringpull_detail
{
// Twice the signed area of the triangle in plan, on x and z only, so heights play no part. With a
// at the origin and b at z = 1, a c at x = 1 gives 1 and a c at x = -1 gives -1. The funnel tests
// in pullStringPath depend on this sign.
float triangleArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// The corner list being built by pullStringPath, noting the prefix a smaller capacity would end at.
class CornerList
{
public:
    // The arrays stay the caller's. corners must hold capacity points of three floats; flags, refs
    // and prefix may be null.
    CornerList(float* corners, uint8_t* flags, dtPolyRef* refs, int capacity, dtPullPrefix* prefix)
        : m_Corners(corners), m_Flags(flags), m_Refs(refs), m_Capacity(capacity), m_Prefix(prefix)
    {
    }

    int count() const { return m_Count; }
    // Needs at least one corner: with none, the index would be negative.
    const float* last() const { return &m_Corners[(m_Count - 1) * 3]; }
    void dropLast() { m_Count--; }

    // partial: the store of the boundary point where the path breaks.
    void store(const float* point, uint8_t flags, dtPolyRef ref, bool partial = false)
    {
        // There is no check for room here, so a caller makes sure that m_Count is below the
        // capacity first.
        navVcopy(&m_Corners[m_Count * 3], point);
        if (m_Flags != nullptr)
            m_Flags[m_Count] = flags;
        if (m_Refs != nullptr)
            m_Refs[m_Count] = ref;
        m_Count++;
        // With a prefix capacity of 2, the prefix is noted as the first corner after the start is
        // stored. m_PrefixReached keeps a later dropLast and store from noting it a second time.
        if (m_Prefix != nullptr && !m_PrefixReached && m_Count == m_Prefix->capacity)
        {
            // A list of that capacity ends here, whatever this one does next.
            m_PrefixReached = true;
            m_Prefix->count = m_Count;
            navVcopy(m_Prefix->last, point);
            m_Prefix->lastFlags = flags;
            m_Prefix->lastRef = ref;
            m_Prefix->status = kStatusSucceeded | kDetailOutputFull | (partial ? kDetailPartialPath : 0);
        }
    }

    // True when the operation ends here (the end corner, or no room left).
    bool append(const float* point, uint8_t flags, dtPolyRef ref)
    {
        // Only a capacity of 1 gets here, where the start already fills the list; otherwise the
        // call that stored the last possible corner has returned true.
        if (m_Count >= m_Capacity)
            return true;
        // The funnel can turn twice at one point, as when successive portals share a vertex. The
        // point is kept once, with the flags and reference of the later turn. The answer is false
        // even for the end corner, and the closing lines of pullStringPath then store the goal.
        if (m_Count > 0 && navVequal(last(), point))
        {
            if (m_Flags != nullptr)
                m_Flags[m_Count - 1] = flags;
            if (m_Refs != nullptr)
                m_Refs[m_Count - 1] = ref;
            return false;
        }
        store(point, flags, ref);
        return flags == kCornerEnd || m_Count >= m_Capacity;
    }

    // A list filled to the last place reports kDetailOutputFull even when its last corner is the
    // goal.
    dtQueryStatus result(int* cornerCount) const
    {
        *cornerCount = m_Count;
        return kStatusSucceeded | (m_Count >= m_Capacity ? kDetailOutputFull : 0);
    }

    // The pull ended with status before the prefix's capacity was reached: the prefix is the whole result.
    dtQueryStatus finish(dtQueryStatus status) const
    {
        // Once the prefix is noted, what happens later in the longer list, a failure included,
        // must not change it.
        if (m_Prefix == nullptr || m_PrefixReached)
            return status;
        m_Prefix->count = dtStatusFailed(status) ? 0 : m_Count;
        m_Prefix->status = status;
        if (m_Prefix->count > 0)
        {
            navVcopy(m_Prefix->last, last());
            m_Prefix->lastFlags = m_Flags != nullptr ? m_Flags[m_Count - 1] : 0;
            m_Prefix->lastRef = m_Refs != nullptr ? m_Refs[m_Count - 1] : 0;
        }
        return status;
    }

private:
    float* m_Corners;
    uint8_t* m_Flags;
    dtPolyRef* m_Refs;
    int m_Capacity;
    int m_Count = 0;
    dtPullPrefix* m_Prefix;
    bool m_PrefixReached = false;
};

// The portals along a path, each found once: after every corner the funnel walks back to its apex
// and reads the same portals again, and each polygon is both the far end of one portal and the
// near end of the next.
class PathPortals
{
public:
    PathPortals(const dtNavMeshQuery& query, const dtPolyRef* path, dtPortalMemo* memo)
        : m_Query(query), m_Path(path), m_Memo(memo)
    {
        // -1 is no path index, so an unused slot never matches a request.
        for (int& index : m_Index)
            index = -1;
        if (m_Memo != nullptr)
            AlignMemo();
    }

    // The portal from path[i] to path[i + 1], as portalBetween finds it.
    dtQueryStatus portal(int i, float* left, float* right, uint8_t* toType)
    {
        // Portals 6 and 70 share slot 6, and m_Index tells which of them it holds. A portal pushed
        // out this way is read from the memo or found again.
        Portal& held = m_Portals[i % kHeld];
        if (m_Index[i % kHeld] != i && RecallFromMemo(i, held))
            m_Index[i % kHeld] = i;
        if (m_Index[i % kHeld] != i)
        {
            dtPortalEnd from;
            // On a forward walk the near end is the far end of the call before. It is copied,
            // because m_Next is about to be overwritten with path[i + 1].
            if (m_NextIndex == i)
                from = m_Next;
            else if (!m_Query.resolvePortalEnd(m_Path[i], from))
                return kStatusFailed | kDetailBadArgument;
            if (!m_Query.resolvePortalEnd(m_Path[i + 1], m_Next))
            {
                // The failed call may have left m_Next half written, so it must not pass for a
                // resolved polygon.
                m_NextIndex = -1;
                return kStatusFailed | kDetailBadArgument;
            }
            m_NextIndex = i + 1;
            const dtQueryStatus status = m_Query.portalBetweenPolys(m_Path[i], from.polygon, from.tile, m_Path[i + 1],
                                                                    m_Next.polygon, m_Next.tile, held.left, held.right);
            if (dtStatusFailed(status))
            {
                // held may already be partly overwritten, so the slot must not go on claiming the
                // portal it had before.
                m_Index[i % kHeld] = -1;
                return status;
            }
            held.toType = m_Next.type;
            m_Index[i % kHeld] = i;
            Remember(i, held);
        }
        navVcopy(left, held.left);
        navVcopy(right, held.right);
        *toType = held.toType;
        return kStatusSucceeded;
    }

private:
    struct Portal
    {
        float left[3];
        float right[3];
        uint8_t toType;
    };
    static constexpr int kHeld = 64;
    // How far the start of the path may have moved on since the memo's pull.
    static constexpr int kMemoShiftReach = 8;

    // Forgets a memo of another mesh or state; else drops the portals of the polygons the path
    // has left behind, so that memo entry i is again the portal from path[i] when it still is.
    void AlignMemo()
    {
        // The memo outlives this object, and its points were read from tiles. A change of mesh or
        // of either counter therefore empties it before anything is recalled.
        const dtNavMesh* mesh = m_Query.mesh();
        if (m_Memo->mesh != mesh || mesh == nullptr || m_Memo->meshChanges != mesh->changeCounter() ||
            m_Memo->tileChanges != mesh->tileChangeCounter())
        {
            m_Memo->mesh = mesh;
            m_Memo->meshChanges = mesh != nullptr ? mesh->changeCounter() : 0;
            m_Memo->tileChanges = mesh != nullptr ? mesh->tileChangeCounter() : 0;
            m_Memo->count = 0;
            return;
        }
        int shift = 0;
        // The search for the new first polygon covers at most the first eight entries. With
        // entries from A, B and C and a path that now starts at C, shift ends at 2 and the entry
        // from C moves to index 0.
        const int reach = navMini(m_Memo->count, kMemoShiftReach);
        while (shift < reach && m_Memo->from[shift] != m_Path[0])
            shift++;
        if (shift == reach)
        {
            // An empty memo and a path that starts elsewhere both end here, and the memo is filled
            // anew from entry 0.
            m_Memo->count = 0;
            return;
        }
        if (shift == 0)
            return;
        const int kept = m_Memo->count - shift;
        // The ranges overlap, hence memmove. The five arrays are parallel and must move by the
        // same shift.
        std::memmove(m_Memo->from, m_Memo->from + shift, sizeof(dtPolyRef) * size_t(kept));
        std::memmove(m_Memo->to, m_Memo->to + shift, sizeof(dtPolyRef) * size_t(kept));
        std::memmove(m_Memo->left, m_Memo->left + shift * 3, sizeof(float) * 3 * size_t(kept));
        std::memmove(m_Memo->right, m_Memo->right + shift * 3, sizeof(float) * 3 * size_t(kept));
        std::memmove(m_Memo->toType, m_Memo->toType + shift, size_t(kept));
        m_Memo->count = kept;
    }

    bool RecallFromMemo(int i, Portal& held) const
    {
        // Alignment only matches the first polygon; the path may turn off further on, so both ends
        // of each entry are compared.
        if (m_Memo == nullptr || i >= m_Memo->count || m_Memo->from[i] != m_Path[i] || m_Memo->to[i] != m_Path[i + 1])
            return false;
        navVcopy(held.left, &m_Memo->left[i * 3]);
        navVcopy(held.right, &m_Memo->right[i * 3]);
        held.toType = m_Memo->toType[i];
        return true;
    }

    // Entry i takes the portal; the memo grows only at its end, so that it stays in path order.
    void Remember(int i, const Portal& held)
    {
        // An index beyond count would leave a gap of unset entries. An index below count replaces
        // an entry that no longer fits the path, and the entries after it stay, each checked when
        // it is recalled.
        if (m_Memo == nullptr || i > m_Memo->count || i >= dtPortalMemo::kCapacity)
            return;
        m_Memo->from[i] = m_Path[i];
        m_Memo->to[i] = m_Path[i + 1];
        navVcopy(&m_Memo->left[i * 3], held.left);
        navVcopy(&m_Memo->right[i * 3], held.right);
        m_Memo->toType[i] = held.toType;
        if (i == m_Memo->count)
            m_Memo->count++;
    }

    const dtNavMeshQuery& m_Query;
    const dtPolyRef* m_Path;
    dtPortalMemo* m_Memo;
    Portal m_Portals[kHeld];
    int m_Index[kHeld];
    // The far end resolved last, belonging to path[m_NextIndex]; it means nothing while
    // m_NextIndex is -1.
    dtPortalEnd m_Next = {nullptr, nullptr, 0};
    int m_NextIndex = -1;
};
}  // namespace dtnavmeshquerystringpull_detail

using namespace dtnavmeshquerystringpull_detail;

// Keeps a funnel of an apex and two sides and narrows it portal by portal. When one side crosses
// the other, the crossed side becomes a corner and the new apex, and the walk resumes behind the
// portal that side came from. The list holds the start, the turns and the goal, as far as capacity
// allows.
dtQueryStatus dtNavMeshQuery::pullStringPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                             int pathCount, float* corners, uint8_t* cornerFlags,
                                             dtPolyRef* cornerRefs, int* cornerCount, int capacity,
                                             dtPullPrefix* prefix, dtPortalMemo* memo) const
{
    *cornerCount = 0;
    if (prefix != nullptr)
    {
        // Set before the first return, so that a refused call leaves a failed, empty prefix.
        prefix->count = 0;
        prefix->status = kStatusFailed | kDetailBadArgument;
        // A capacity of 1 is refused because a list of one does not end when its start is stored,
        // which is the rule the noted prefix rests on.
        if (prefix->capacity < 2 || prefix->capacity >= capacity)
            return prefix->status;
    }
    if (pathCount <= 0 || path[0] == 0 || capacity < 1)
        return kStatusFailed | kDetailBadArgument;
    CornerList list(corners, cornerFlags, cornerRefs, capacity, prefix);
    list.store(startPos, kCornerStart, path[0]);
    float goal[3];
    navVcopy(goal, endPos);
    if (pathCount >= 2)
    {
        float apex[3], left[3], right[3];
        navVcopy(apex, startPos);
        navVcopy(left, startPos);
        navVcopy(right, startPos);
        // The index of the portal each side was taken from, which is where the walk resumes when
        // that side becomes the apex.
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];
        uint8_t leftType = 0, rightType = 0;
        PathPortals portals(*this, path, memo);
        for (int i = 0; i < pathCount; ++i)
        {
            float newLeft[3], newRight[3];
            uint8_t toType = 0;
            if (i + 1 < pathCount)
            {
                if (dtStatusFailed(portals.portal(i, newLeft, newRight, &toType)))
                {
                    // The path breaks after path[i]: the list ends at the point of that polygon's
                    // boundary found for endPos, marked as a partial path.
                    float boundary[3];
                    if (dtStatusFailed(nearestBoundaryPoint(path[i], endPos, boundary)))
                        return list.finish(kStatusFailed | kDetailBadArgument);
                    if (list.count() < capacity)
                        list.store(boundary, 0, path[i], true);
                    *cornerCount = list.count();
                    return list.finish(kStatusSucceeded | kDetailPartialPath |
                                       (list.count() >= capacity ? kDetailOutputFull : 0));
                }
                if (i == 0)
                {
                    // A start practically on the first portal (the limit is a squared distance, so
                    // about 0.001 units) would open a funnel of no useful direction, so that
                    // portal is skipped.
                    float t = 0.0f;
                    if (pointSegmentDistanceSq2D(apex, newLeft, newRight, t) < 1.0000001e-6f)
                        continue;
                }
            }
            else
            {
                // The goal acts as a last portal of no width, which forces both sides to settle on
                // it.
                navVcopy(newLeft, goal);
                navVcopy(newRight, goal);
            }

            // Zero or less means that the new right point does not widen the funnel. With the apex
            // at the origin, right at (1, 1) and newRight at (0.5, 1) in x and z, the area is
            // -0.5.
            if (triangleArea2D(apex, right, newRight) <= 0.0f)
            {
                // A side still at the apex takes any point. Otherwise the new point must lie to
                // the right of the left side, or the funnel has closed and the left point is a
                // corner.
                if (navVequal(apex, right) || triangleArea2D(apex, left, newRight) > 0.0f)
                {
                    navVcopy(right, newRight);
                    rightRef = i + 1 < pathCount ? path[i + 1] : 0;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    navVcopy(apex, left);
                    // A reference of 0 marks a side that was taken from the goal.
                    const uint8_t flags = leftRef == 0 ? kCornerEnd : (leftType == kPolygonOffMeshConnection ? kCornerOffMeshConnection : 0);
                    if (list.append(apex, flags, leftRef))
                        return list.finish(list.result(cornerCount));
                    navVcopy(left, apex);
                    navVcopy(right, apex);
                    apexIndex = leftIndex;
                    rightIndex = leftIndex;
                    // The loop's increment moves on to the portal after the one that gave the
                    // corner; portals in between are read a second time.
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror of the right side, with the signs turned. It runs second and so tests
            // against the right side just updated.
            if (triangleArea2D(apex, left, newLeft) >= 0.0f)
            {
                if (navVequal(apex, left) || triangleArea2D(apex, right, newLeft) < 0.0f)
                {
                    navVcopy(left, newLeft);
                    leftRef = i + 1 < pathCount ? path[i + 1] : 0;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    navVcopy(apex, right);
                    const uint8_t flags = rightRef == 0 ? kCornerEnd : (rightType == kPolygonOffMeshConnection ? kCornerOffMeshConnection : 0);
                    if (list.append(apex, flags, rightRef))
                        return list.finish(list.result(cornerCount));
                    navVcopy(left, apex);
                    navVcopy(right, apex);
                    apexIndex = rightIndex;
                    leftIndex = rightIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    // A last corner on the goal is replaced, so that the list ends with kCornerEnd and reference
    // 0. In a path of one polygon with the start at the goal, a single end corner is left.
    if (list.count() > 0 && navVequal(list.last(), goal))
        list.dropLast();
    if (list.count() < capacity)
        list.store(goal, kCornerEnd, 0);
    return list.finish(list.result(cornerCount));
}
