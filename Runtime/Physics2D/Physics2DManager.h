#pragma once
// Physics2DManager: the 2D physics module's manager, published as IPhysics2D.
// Once per fixed step it advances the Box2D world and writes the simulated
// poses of the Rigidbody2D components back into their transforms, parents
// before children (bodies are kept in 64 lists by hierarchy depth), then
// sends the step's contact messages; once per frame it moves interpolated
// and extrapolated bodies between steps. It also answers the 2D queries.
//
// While it writes transforms it switches the colliders' transform-changed
// message off, so simulated motion never rebuilds shapes.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Physics2D/Collision2DRecord.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Physics2D/Rigidbody2DList.h"

class Collider2D;
class Rigidbody2D;
class Transform;
struct RaycastHit2D;
struct Ray;

// Where one body's write-back found its parts (null where it read none).
struct Physics2DWriteBackAddresses
{
    const void* body = nullptr;
    const void* simulated = nullptr;
    const void* transform = nullptr;
    const void* gameObject = nullptr;
    const void* components = nullptr;
};

class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int kDepthListCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    // IPhysics2D: read the time manager and run Step and Interpolate.
    void FixedUpdate() override;
    void DynamicUpdate() override;

    // One fixed step of fixedDeltaTime seconds: the world step, the write-back, the contact messages.
    void Step(float fixedDeltaTime);
    // Between steps: frameTime and lastFixedStepTime are the time manager's
    // double-precision clocks, subtracted before they are narrowed.
    void Interpolate(double frameTime, double lastFixedStepTime, float fixedDeltaTime);

    // Files the body by its hierarchy depth (appended; 63 and deeper share the last list).
    void RegisterRigidbody(Rigidbody2D& body);
    void UnregisterRigidbody(Rigidbody2D& body);
    // The interpolation list is rebuilt at the next fixed step.
    void MarkListsDirty() { m_ListsDirty = true; }

    // The transform-changed message of every collider class, on or off.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    void MarkColliderContacts(const Collider2D& collider, Collision2DState state);
    void RemoveColliderContacts(const Collider2D& collider);
    void RemoveRigidbodyContacts(const Rigidbody2D& body);

    // ---- queries (Physics2DQueries.cpp) ----
    // A layer mask bit i searches layer i; the depth range is on the colliders'
    // world z, ends included (swapped when inverted). Hits come nearest first,
    // one per collider. An infinite distance casts 100000 units.
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                float maxDepth, RaycastHit2D* results, int capacity);
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                   float maxDepth, std::vector<RaycastHit2D>& results);
    int LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                    std::vector<RaycastHit2D>& results);
    // The colliders containing the point, smallest world z first.
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        std::vector<Collider2D*>& results);
    // Where a 3D ray meets 2D colliders at their own depths, nearest plane first.
    int GetRayIntersectionAll(const Ray& ray, float distance, int layerMask, std::vector<RaycastHit2D>& results);
    int GetRayIntersection(const Ray& ray, float distance, int layerMask, RaycastHit2D* results, int capacity);

    const std::vector<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    bool IsInterpolating(const Rigidbody2D& body) const;

private:
    void SavePreviousPoses();
    void WriteBackBodies();
    // The transform written, if any.
    Transform* WriteBackBody(Rigidbody2D& body);
    void InterpolateBody(Rigidbody2D& body, float elapsed, float t);

    Rigidbody2DList m_DepthLists[kDepthListCount];
    Rigidbody2DList m_InterpolatedBodies;
    // Where each body of the last write-back and what it read lay, in walk
    // order: the next walk fetches them ahead by these addresses alone
    // (never reading through them, as they may be out of date by then)
    // instead of waiting on each list link.
    std::vector<Physics2DWriteBackAddresses> m_LastWriteBack;
    std::vector<int> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled = true;
    bool m_ListsDirty = true;
};
