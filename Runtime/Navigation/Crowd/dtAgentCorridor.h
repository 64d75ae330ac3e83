#pragma once
// The polygons an agent walks through, from the one it stands on to the one its target lies on,
// with its position and target. The crowd never searches while an agent walks: it keeps the
// corridor consistent as position and target move (sliding along the surface and splicing the
// visited polygons in), shortens it with two kinds of shortcut, pulls the next corners from it and
// checks that the polygons ahead are still usable. The change stamp remembers which state of the
// mesh's off-mesh connections the path was made for.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

class dtNavMesh;
class dtNavMeshQuery;
struct dtQueryFilter;
struct dtPortalMemo;

inline constexpr uint8_t kCorridorValid = 1;
inline constexpr uint8_t kCorridorPartial = 2;

// The polygons a slide keeps, the ones a ray keeps, and the bounds of the search shortcut.
inline constexpr int kCorridorMaxSlideVisits = 16;
inline constexpr int kCorridorMaxRayVisits = 32;
inline constexpr int kCorridorShortcutIterations = 8;
inline constexpr int kCorridorShortcutPolygons = 8;
inline constexpr int kCorridorMaxPulledCorners = 4;

// The corners one pull found before collectCorners trims them, for a later collection of the
// same corridor.
struct dtPulledCorners
{
    float points[kCorridorMaxPulledCorners * 3];
    uint8_t flags[kCorridorMaxPulledCorners];
    dtPolyRef refs[kCorridorMaxPulledCorners];
    int32_t count;
    dtQueryStatus status;
};

// What string pulling reads of a corridor and its mesh; a collection for an equal stamp finds the
// same corners. valid is 0 for no collection.
struct dtCorridorStamp
{
    float position[3];
    float target[3];
    const dtNavMesh* mesh;
    const dtPolyRef* path;
    int32_t count;
    uint32_t revision;
    uint32_t meshChanges;
    uint32_t meshTileChanges;
    uint8_t valid;
};

// Plain data, so that the crowd can move agent records with a reallocation.
struct dtAgentCorridor
{
    float position[3];
    float target[3];
    const dtNavMesh* mesh;
    dtPolyRef* path;
    int32_t count;
    int32_t capacity;
    uint8_t flags;
    uint32_t changeStamp;
    // Advanced by every change of position, target or path.
    uint32_t revision;
    // The portals the last corner collection found, for the next one (null without memory).
    dtPortalMemo* portals;

    // An empty corridor without a path buffer (what a free agent slot holds).
    void clear();
    // A path buffer of capacity references; false without memory.
    bool init(const dtNavMesh* navMesh, int pathCapacity);
    void release();
    void reset(dtPolyRef ref, const float* point);
    // n is kept within 0 .. capacity.
    void assignPath(const float* newTarget, const dtNavMeshQuery& query, const dtPolyRef* polygons, int n,
                    bool partial);

    void advanceStart(const float* newPosition, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    void advanceTarget(const float* newTarget, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    void snapToEnd();
    bool enterOffMeshLink(dtPolyRef connection, const dtNavMeshQuery& query, float* entry, float* exit);

    // At most maximum corners: kCornerStart is never among them, the list ends at the first
    // off-mesh connection, and the status carries kDetailPartialPath when two polygons of the path
    // no longer meet.
    dtQueryStatus collectCorners(const dtNavMeshQuery& query, int maximum, float* points, uint8_t* cornerFlags,
                                 dtPolyRef* refs, int* cornerCount) const;
    // The same from one pull, which also fills fewer with what a pull of at most fewerMaximum
    // corners finds, for collectPulledCorners. fewerMaximum is 2 .. maximum - 1 and at most
    // kCorridorMaxPulledCorners; outside that fewer holds nothing to collect from.
    dtQueryStatus collectCorners(const dtNavMeshQuery& query, int maximum, float* points, uint8_t* cornerFlags,
                                 dtPolyRef* refs, int* cornerCount, int fewerMaximum, dtPulledCorners* fewer) const;
    // What collectCorners with fewerMaximum gives for the corridor and mesh that fewer was pulled for.
    dtQueryStatus collectPulledCorners(const dtPulledCorners& pulled, float* points, uint8_t* cornerFlags,
                                       dtPolyRef* refs, int* cornerCount) const;
    dtCorridorStamp stamp(const dtNavMesh* queryMesh) const;
    bool matches(const dtCorridorStamp& stamp, const dtNavMesh* queryMesh) const;
    void shortcutVisible(const float* point, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool shortcutBySearch(dtNavMeshQuery& query, const dtQueryFilter& filter);
    // The check reaches to the first corner's polygon (0 when there are no corners).
    void checkValidity(const dtNavMeshQuery& query, const dtQueryFilter& filter, dtPolyRef firstCornerRef);

    void setValid(bool valid);
    void setPartial(bool partial);
    bool isValid() const { return (flags & kCorridorValid) != 0; }
    bool isPartial() const { return (flags & kCorridorPartial) != 0; }
    void markStale(bool stale);
    bool isStale() const;

    dtPolyRef firstPolygon() const { return count > 0 ? path[0] : 0; }
    dtPolyRef lastPolygon() const { return count > 0 ? path[count - 1] : 0; }

private:
    // The collection's rules applied to n pulled corners in place.
    dtQueryStatus trimCorners(float* points, uint8_t* cornerFlags, dtPolyRef* refs, int n, dtQueryStatus pulled,
                              int* cornerCount) const;
};

// The three splicing rules: each returns the new count of path (count m, room for capacity) after
// taking in the n visited polygons; without a common polygon the path stays as it is.
int spliceVisitedAtStart(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n);
int spliceVisitedAtEnd(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n);
int spliceShortcutAtStart(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n);
