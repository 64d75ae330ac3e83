#pragma once
// The 2D world's contact listener. Inside each step it keeps one record per
// pair of touching colliders (counting the pair's Box2D contacts) in a hash
// map keyed by the pair; after the step ReportContacts turns the records
// into "OnCollisionEnter2D" ... "OnTriggerExit2D" messages to the bodies and
// colliders of the pair. Colliders and bodies that rebuild or go away mark
// or drop their records first.

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/Physics2D/Collision2DRecord.h"

class Collider2D;
class Rigidbody2D;

// The hash of a collider pair by the two instance IDs (a the smaller).
uint32_t HashCollider2DPair(int32_t instanceIDA, int32_t instanceIDB);

class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();
    ~CollisionListener2D() override;
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    // Records of pairs with the collider that are not None take the state
    // (None or Suspended); report-list records with it become None.
    void MarkColliderContacts(const Collider2D& collider, Collision2DState state);
    // Erases the collider's records; report-list records with it become None.
    void RemoveColliderContacts(const Collider2D& collider);
    // Erases the records of either body; report-list records with it become None.
    void RemoveRigidbodyContacts(const Rigidbody2D& body);

    // Collects the records to report in bucket order and sends their messages.
    // changeStopsCallbacks: a record whose state became None stops its sends.
    void ReportContacts(bool changeStopsCallbacks);

    // The records of the map, in bucket order (for inspection).
    std::vector<Collision2DRecord> GetRecords() const;
    // Forgets every record (a new world).
    void Clear();

private:
    struct ContactMap;
    struct PendingReport;

    void DeliverRecord(Collision2DRecord& record, bool changeStopsCallbacks);
    // Erases the map records of the part (a collider or a body); report-list records the
    // predicate picks become None.
    template <class Predicate>
    void EraseRecords(const void* part, Predicate involves);
    template <class Predicate>
    void DropFromReportList(Predicate involves);

    std::unique_ptr<ContactMap> m_Contacts;
    std::vector<PendingReport> m_ReportList;
    // The record being delivered, made from its pair's record.
    Collision2DRecord* m_Delivering = nullptr;
};
