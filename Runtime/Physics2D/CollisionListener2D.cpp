#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/box2d.h>
#include <google/dense_hash_map>

#include <array>
#include <iterator>

#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DUserData.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

uint32_t HashCollider2DPair(int32_t instanceIDA, int32_t instanceIDB)
{
    const uint32_t a = static_cast<uint32_t>(instanceIDA);
    const uint32_t b = static_cast<uint32_t>(instanceIDB);
    uint32_t h = a + (a << 12) + 0x7ed55d16u;
    h = h ^ b ^ (h >> 19) ^ 0xc761c23cu;
    h = h + (h << 5);
    return (h + 0xe9f8cc1du) ^ ((h + 0x165667b1u) << 9);
}

namespace collisionlistener2d_detail
{
// The map's key: the two instance IDs, A's (the smaller) in the high half.
// Hashing and comparing it reads no collider.
typedef uint64_t PairKey;

PairKey MakePairKey(int32_t instanceIDA, int32_t instanceIDB)
{
    return (uint64_t(uint32_t(instanceIDA)) << 32) | uint32_t(instanceIDB);
}

struct PairKeyHash
{
    size_t operator()(PairKey key) const
    {
        return HashCollider2DPair(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xFFFFFFFFu));
    }
};

// The map's two reserved keys: A's ID above B's, which no pair has.
constexpr PairKey kEmptyPairKey = PairKey(1) << 32;
constexpr PairKey kDeletedPairKey = PairKey(2) << 32;

struct ColliderPair
{
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    PairKey key = 0;
};

// The pair of a contact; swapped when the record's A is Box2D's fixture B.
ColliderPair PairOf(b2Contact& contact, bool& swapped)
{
    Collider2D* first = ColliderOfFixture(*contact.GetFixtureA());
    Collider2D* second = ColliderOfFixture(*contact.GetFixtureB());
    const int32_t firstID = first->GetInstanceID();
    const int32_t secondID = second->GetInstanceID();
    swapped = secondID < firstID;
    return swapped ? ColliderPair{second, first, MakePairKey(secondID, firstID)}
                   : ColliderPair{first, second, MakePairKey(firstID, secondID)};
}

bool IsColliderLive(const Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && collider.GetEnabled();
}

// The velocity of the body at a world point.
Vector2f PointVelocity(const b2Body& body, const b2Vec2& point)
{
    const b2Vec2 v = body.GetLinearVelocity();
    const float w = body.GetAngularVelocity();
    const b2Vec2 c = body.GetWorldCenter();
    return Vector2f(v.x - w * (point.y - c.y), v.y + w * (point.x - c.x));
}

bool IsAsleep(const Rigidbody2D* body)
{
    return body != nullptr && body->GetBody() != nullptr && !body->GetBody()->IsAwake();
}

GameObject* GameObjectOf(const Component* component)
{
    if (component == nullptr)
        return nullptr;
    // A resolved reference is read in place; only an unresolved one takes the call that resolves it.
    GameObject* resolved = component->PeekGameObjectPtr();
    return resolved != nullptr ? resolved : component->GetGameObjectPtr();
}

// For the pairs' parts and the record being delivered alike.
template <class Record>
bool HasCollider(const Record& record, const Collider2D& collider)
{
    return record.colliderA == &collider || record.colliderB == &collider;
}

template <class Record>
bool HasRigidbody(const Record& record, const Rigidbody2D& body)
{
    return record.rigidbodyA == &body || record.rigidbodyB == &body;
}
}

using namespace collisionlistener2d_detail;

// What a pair's record changes while the world steps, in one cache line:
// a pre-solve touches only this.
struct alignas(64) PairState
{
    int32_t state = kContact2DNone;
    int32_t touchCount = 0;
    int32_t pointCount = 0;
    bool isTrigger = false;
    bool reported = false;
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    Vector2f relativeVelocity;
};

// The parts of the pair, set when it begins.
struct PairParts
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
};

// The parts of a record, as the index of records by part knows them.
std::array<const void*, 4> PartList(const PairParts& parts)
{
    return {parts.rigidbodyA, parts.rigidbodyB, parts.colliderA, parts.colliderB};
}

struct PairRecord
{
    PairState& state;
    PairParts& parts;
    uint32_t slot;
};

// How many records ahead the report starts fetching what it will read. Each record leads to its
// parts, their game objects and those objects' component lists, one miss after another: each
// step of that chain is fetched at a distance of its own (the full one, then a half, a quarter,
// an eighth), once the step before it has had time to arrive.
constexpr size_t kRecordsFetchedAhead = 16;

// The components a delivery reads, a few records ahead.
void PrefetchParts(const PairParts& parts)
{
    __builtin_prefetch(parts.rigidbodyA);
    __builtin_prefetch(parts.rigidbodyB);
    __builtin_prefetch(parts.colliderA);
    __builtin_prefetch(parts.colliderB);
}

// The component that stands for each side of the pair: its body, or its collider without one.
const Component* SideA(const PairParts& parts)
{
    return parts.rigidbodyA != nullptr ? static_cast<const Component*>(parts.rigidbodyA) : parts.colliderA;
}

const Component* SideB(const PairParts& parts)
{
    return parts.rigidbodyB != nullptr ? static_cast<const Component*>(parts.rigidbodyB) : parts.colliderB;
}

// The game objects the messages go to, once the components are near.
void PrefetchGameObjects(const PairParts& parts)
{
    __builtin_prefetch(GameObjectOf(SideA(parts)));
    __builtin_prefetch(GameObjectOf(SideB(parts)));
}

// The component lists a message walks, once the game objects are near.
void PrefetchComponentLists(const PairParts& parts)
{
    for (const Component* side : {SideA(parts), SideB(parts)})
        if (const GameObject* gameObject = GameObjectOf(side))
            __builtin_prefetch(gameObject->GetComponentContainerInternal().data());
}

// The simulated body whose sleep a stay record asks about, once its component is near.
void PrefetchSimulatedBody(const Rigidbody2D* body)
{
    if (body != nullptr)
        __builtin_prefetch(body->GetBody());
}

// The record as receivers and inspection see it; deliveringToA is false
// until a delivery sets it on the copy.
Collision2DRecord MakeRecord(const PairState& state, const PairParts& parts)
{
    Collision2DRecord record;
    record.rigidbodyA = parts.rigidbodyA;
    record.rigidbodyB = parts.rigidbodyB;
    record.colliderA = parts.colliderA;
    record.colliderB = parts.colliderB;
    record.pointCount = state.pointCount;
    record.touchCount = state.touchCount;
    record.normal = state.normal;
    record.points[0] = state.points[0];
    record.points[1] = state.points[1];
    record.separations[0] = state.separations[0];
    record.separations[1] = state.separations[1];
    record.relativeVelocity = state.relativeVelocity;
    record.state = state.state;
    record.isTrigger = state.isTrigger;
    record.reported = state.reported;
    return record;
}

// The records keyed by their pair. The table maps a pair to the slot of its
// record, so that probing walks small entries; bucket order is the table's.
struct CollisionListener2D::ContactMap
{
    typedef google::dense_hash_map<PairKey, uint32_t, PairKeyHash> SlotTable;

    SlotTable slots;
    std::vector<PairState> states;
    std::vector<PairParts> parts;
    // The key of each slot's record, so that a record found by its part is found in the table
    // without reading its colliders.
    std::vector<PairKey> keys;
    // The records of each collider and body, so that a part that goes away or rebuilds reaches
    // its own records instead of scanning every record of the world (which made unloading many
    // bodies quadratic). Each of a record's four part places is a node of its part's list (node
    // slot x 4 + place), linked both ways through these arrays, and the table holds each part's
    // first node: a record is indexed and unindexed without allocating or walking other records.
    typedef google::dense_hash_map<const void*, uint32_t> PartHeads;
    static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
    static constexpr uint32_t kUnlinked = 0xFFFFFFFEu;
    PartHeads firstNodeOfPart;
    std::vector<uint32_t> nextNode;
    std::vector<uint32_t> previousNode;
    std::vector<uint32_t> freeSlots;
    // While a report delivers, the slots of erased records stay taken: the
    // report list still names them.
    bool holdErasedSlots = false;
    std::vector<uint32_t> heldSlots;
    // The slots of the records a report walks, in bucket order (kept to reuse its memory).
    std::vector<uint32_t> reportOrder;
    // The slots of the part whose records are being marked or erased (kept to reuse its memory).
    std::vector<uint32_t> partSlots;

    ContactMap()
    {
        SetReservedKeys(slots);
        SetReservedKeys(firstNodeOfPart);
    }
    static void SetReservedKeys(SlotTable& table)
    {
        table.set_empty_key(kEmptyPairKey);
        table.set_deleted_key(kDeletedPairKey);
    }
    // No indexed part is null, nor at address 1.
    static void SetReservedKeys(PartHeads& table)
    {
        table.set_empty_key(nullptr);
        table.set_deleted_key(reinterpret_cast<const void*>(uintptr_t(1)));
    }
    void AddSlotNodes()
    {
        nextNode.insert(nextNode.end(), 4, kUnlinked);
        previousNode.insert(previousNode.end(), 4, kUnlinked);
    }
    PairRecord RecordAt(SlotTable::iterator it) { return PairRecord{states[it->second], parts[it->second], it->second}; }
    Collision2DRecord CopyAt(SlotTable::iterator it) { return MakeRecord(states[it->second], parts[it->second]); }
    void PrefetchSlot(uint32_t slot) const
    {
        __builtin_prefetch(&states[slot]);
        __builtin_prefetch(&parts[slot]);
    }
    // An absent pair gets a zeroed record.
    PairRecord FindOrInsert(PairKey key)
    {
        std::pair<SlotTable::iterator, bool> entry = slots.insert(std::make_pair(key, 0u));
        if (entry.second)
        {
            if (freeSlots.empty())
            {
                entry.first->second = static_cast<uint32_t>(states.size());
                states.emplace_back();
                parts.emplace_back();
                keys.push_back(key);
                AddSlotNodes();
            }
            else
            {
                entry.first->second = freeSlots.back();
                freeSlots.pop_back();
                states[entry.first->second] = PairState();
                parts[entry.first->second] = PairParts();
                keys[entry.first->second] = key;
            }
        }
        return RecordAt(entry.first);
    }
    // Sets the parts of the slot's record, keeping the index of records by part.
    void SetParts(uint32_t slot, const PairParts& newParts)
    {
        Unindex(slot);
        parts[slot] = newParts;
        const std::array<const void*, 4> list = PartList(newParts);
        for (uint32_t place = 0; place < 4; ++place)
            if (list[place] != nullptr)
                LinkNode(list[place], slot * 4 + place);
    }
    // The slots of the part's records, in no particular order, into found (emptied first).
    void SlotsOf(const void* part, std::vector<uint32_t>& found) const
    {
        found.clear();
        const auto head = firstNodeOfPart.find(part);
        if (head == firstNodeOfPart.end())
            return;
        for (uint32_t node = head->second; node != kNoNode; node = nextNode[node])
            found.push_back(node / 4);
    }
    void LinkNode(const void* part, uint32_t node)
    {
        const std::pair<PartHeads::iterator, bool> head = firstNodeOfPart.insert(std::make_pair(part, kNoNode));
        const uint32_t first = head.second ? kNoNode : head.first->second;
        nextNode[node] = first;
        previousNode[node] = kNoNode;
        if (first != kNoNode)
            previousNode[first] = node;
        head.first->second = node;
    }
    void UnlinkNode(const void* part, uint32_t node)
    {
        const uint32_t next = nextNode[node];
        const uint32_t previous = previousNode[node];
        if (next != kNoNode)
            previousNode[next] = previous;
        if (previous != kNoNode)
            nextNode[previous] = next;
        else if (next != kNoNode)
            firstNodeOfPart[part] = next;
        else
            firstNodeOfPart.erase(part);
        nextNode[node] = previousNode[node] = kUnlinked;
    }
    SlotTable::iterator Find(uint32_t slot) { return slots.find(keys[slot]); }
    // Erases the record in the slot, which the table holds.
    void EraseSlot(uint32_t slot) { Erase(Find(slot)); }
    // Erasing leaves every other iterator valid.
    void Erase(SlotTable::iterator it)
    {
        Unindex(it->second);
        (holdErasedSlots ? heldSlots : freeSlots).push_back(it->second);
        slots.erase(it);
    }
    // Takes the slot's record out of the index (its parts stay readable: the report list may name it).
    void Unindex(uint32_t slot)
    {
        const std::array<const void*, 4> list = PartList(parts[slot]);
        for (uint32_t place = 0; place < 4; ++place)
            if (list[place] != nullptr && previousNode[slot * 4 + place] != kUnlinked)
                UnlinkNode(list[place], slot * 4 + place);
    }
    void ReleaseHeldSlots()
    {
        holdErasedSlots = false;
        freeSlots.insert(freeSlots.end(), heldSlots.begin(), heldSlots.end());
        heldSlots.clear();
    }
    void Clear()
    {
        // A new table starts with 32 buckets; clearing one in place would
        // leave it with 4, and bucket order would follow fewer bits of the hash.
        SlotTable fresh;
        SetReservedKeys(fresh);
        slots.swap(fresh);
        states.clear();
        parts.clear();
        keys.clear();
        PartHeads freshHeads;
        SetReservedKeys(freshHeads);
        firstNodeOfPart.swap(freshHeads);
        nextNode.clear();
        previousNode.clear();
        freeSlots.clear();
        heldSlots.clear();
    }
};

// A record to deliver: its pair's slot, with the state and touch count it
// had when the report collected it.
struct CollisionListener2D::PendingReport
{
    uint32_t slot = 0;
    int32_t state = kContact2DNone;
    int32_t touchCount = 0;
};

CollisionListener2D::CollisionListener2D() : m_Contacts(new ContactMap())
{
}

CollisionListener2D::~CollisionListener2D() = default;

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    bool swapped = false;
    const ColliderPair pair = PairOf(*contact, swapped);
    // Absent pairs start zeroed, in state None.
    const PairRecord found = m_Contacts->FindOrInsert(pair.key);
    PairState& record = found.state;
    if (record.state == kContact2DEnter || record.state == kContact2DStay)
    {
        ++record.touchCount;
        return;
    }
    const bool suspended = record.state == kContact2DSuspended;
    if (!suspended)
        record.reported = false;
    record.touchCount = 1;
    PairParts parts;
    parts.colliderA = pair.a;
    parts.colliderB = pair.b;
    parts.rigidbodyA = pair.a->GetAttachedRigidbody();
    parts.rigidbodyB = pair.b->GetAttachedRigidbody();
    m_Contacts->SetParts(found.slot, parts);
    record.state = suspended ? kContact2DStay : kContact2DEnter;
    record.isTrigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0, 0);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    bool swapped = false;
    const ColliderPair pair = PairOf(*contact, swapped);
    auto found = m_Contacts->slots.find(pair.key);
    if (found == m_Contacts->slots.end())
        return;
    PairState& record = m_Contacts->RecordAt(found).state;
    if (--record.touchCount > 0)
        return;
    if (!IsColliderLive(*pair.a) || !IsColliderLive(*pair.b))
    {
        record.state = kContact2DNone;
        return;
    }
    if (record.state == kContact2DNone || record.state == kContact2DSuspended)
        return;
    if (record.reported)
        record.state = kContact2DExit;
    else
        m_Contacts->Erase(found);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // The world updates its contacts in list order: the next one's colliders
    // are fetched while this one is recorded.
    if (b2Contact* next = contact->GetNext())
    {
        __builtin_prefetch(ColliderOfFixture(*next->GetFixtureA()));
        __builtin_prefetch(ColliderOfFixture(*next->GetFixtureB()));
    }
    bool swapped = false;
    const ColliderPair pair = PairOf(*contact, swapped);
    auto found = m_Contacts->slots.find(pair.key);
    if (found == m_Contacts->slots.end())
        return;
    PairState& record = m_Contacts->RecordAt(found).state;
    if (record.state != kContact2DEnter && record.state != kContact2DStay && record.state != kContact2DSuspended)
        return;

    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Manifold* manifold = contact->GetManifold();
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    record.pointCount = manifold->pointCount;
    // Box2D's normal points from its fixture A to its fixture B; the record's from its A to its B.
    const float sign = swapped ? -1.0f : 1.0f;
    record.normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    for (int i = 0; i < b2_maxManifoldPoints; ++i)
    {
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.separations[i] = world.separations[i];
    }
    const b2Body& bodyOfA = *(swapped ? fixtureB : fixtureA)->GetBody();
    const b2Body& bodyOfB = *(swapped ? fixtureA : fixtureB)->GetBody();
    record.relativeVelocity = PointVelocity(bodyOfB, world.points[0]) - PointVelocity(bodyOfA, world.points[0]);
}

void CollisionListener2D::MarkColliderContacts(const Collider2D& collider, Collision2DState state)
{
    m_Contacts->SlotsOf(&collider, m_Contacts->partSlots);
    for (uint32_t slot : m_Contacts->partSlots)
        if (m_Contacts->states[slot].state != kContact2DNone)
            m_Contacts->states[slot].state = state;
    DropFromReportList([&collider](const auto& record) { return HasCollider(record, collider); });
}

void CollisionListener2D::RemoveColliderContacts(const Collider2D& collider)
{
    EraseRecords(&collider, [&collider](const auto& record) { return HasCollider(record, collider); });
}

void CollisionListener2D::RemoveRigidbodyContacts(const Rigidbody2D& body)
{
    EraseRecords(&body, [&body](const auto& record) { return HasRigidbody(record, body); });
}

template <class Predicate>
void CollisionListener2D::EraseRecords(const void* part, Predicate involves)
{
    // Erasing unlinks the part's nodes: the slots are listed first.
    m_Contacts->SlotsOf(part, m_Contacts->partSlots);
    for (uint32_t slot : m_Contacts->partSlots)
    {
        const auto it = m_Contacts->Find(slot);
        if (it != m_Contacts->slots.end())
            m_Contacts->Erase(it);
    }
    DropFromReportList(involves);
}

template <class Predicate>
void CollisionListener2D::DropFromReportList(Predicate involves)
{
    for (PendingReport& pending : m_ReportList)
        if (involves(m_Contacts->parts[pending.slot]))
            pending.state = kContact2DNone;
    if (m_Delivering != nullptr && involves(*m_Delivering))
        m_Delivering->state = kContact2DNone;
}

void CollisionListener2D::ReportContacts(bool changeStopsCallbacks)
{
    m_Contacts->holdErasedSlots = true;
    // One walk of the table lists the records in bucket order; the pass over that list fetches
    // ahead by index (records scattered over the slots, then the body of A, which a stay
    // record's sleep test reads) instead of walking the table again for each distance.
    std::vector<uint32_t>& order = m_Contacts->reportOrder;
    order.clear();
    for (auto it = m_Contacts->slots.begin(); it != m_Contacts->slots.end(); ++it)
        order.push_back(it->second);
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kRecordsFetchedAhead < count)
            m_Contacts->PrefetchSlot(order[i + kRecordsFetchedAhead]);
        if (i + kRecordsFetchedAhead / 2 < count)
            __builtin_prefetch(m_Contacts->parts[order[i + kRecordsFetchedAhead / 2]].rigidbodyA);
        if (i + kRecordsFetchedAhead / 4 < count)
            PrefetchSimulatedBody(m_Contacts->parts[order[i + kRecordsFetchedAhead / 4]].rigidbodyA);
        const uint32_t slot = order[i];
        PairState& record = m_Contacts->states[slot];
        switch (record.state)
        {
        case kContact2DNone:
            m_Contacts->EraseSlot(slot);
            break;
        case kContact2DSuspended:
            record.state = kContact2DExit;
            [[fallthrough]];
        case kContact2DExit:
            m_ReportList.push_back(PendingReport{slot, record.state, record.touchCount});
            m_Contacts->EraseSlot(slot);
            break;
        default:
            record.reported = true;
            // Two bodies asleep on each other say nothing until one wakes.
            if (record.state != kContact2DStay || !IsAsleep(m_Contacts->parts[slot].rigidbodyA) ||
                !IsAsleep(m_Contacts->parts[slot].rigidbodyB))
                m_ReportList.push_back(PendingReport{slot, record.state, record.touchCount});
            record.state = kContact2DStay;
            break;
        }
    }
    // Receivers may mark records of the list, never add or remove them. Each
    // is delivered as collected: its pair's record, unchanged since but for
    // the state and the touch count.
    for (size_t i = 0; i < m_ReportList.size(); ++i)
    {
        if (i + kRecordsFetchedAhead < m_ReportList.size())
            m_Contacts->PrefetchSlot(m_ReportList[i + kRecordsFetchedAhead].slot);
        if (i + kRecordsFetchedAhead / 2 < m_ReportList.size())
            PrefetchParts(m_Contacts->parts[m_ReportList[i + kRecordsFetchedAhead / 2].slot]);
        if (i + kRecordsFetchedAhead / 4 < m_ReportList.size())
            PrefetchGameObjects(m_Contacts->parts[m_ReportList[i + kRecordsFetchedAhead / 4].slot]);
        if (i + kRecordsFetchedAhead / 8 < m_ReportList.size())
            PrefetchComponentLists(m_Contacts->parts[m_ReportList[i + kRecordsFetchedAhead / 8].slot]);
        const PendingReport& pending = m_ReportList[i];
        Collision2DRecord record = MakeRecord(m_Contacts->states[pending.slot], m_Contacts->parts[pending.slot]);
        record.state = pending.state;
        record.touchCount = pending.touchCount;
        m_Delivering = &record;
        DeliverRecord(record, changeStopsCallbacks);
        m_Delivering = nullptr;
    }
    m_ReportList.clear();
    m_Contacts->ReleaseHeldSlots();
}

void CollisionListener2D::DeliverRecord(Collision2DRecord& record, bool changeStopsCallbacks)
{
    const int state = record.state;
    MessageData otherOfA, otherOfB;
    const ComponentMessage* message = nullptr;
    if (record.isTrigger)
    {
        message = state == kContact2DEnter ? &kOnTriggerEnter2D
                                           : (state == kContact2DExit ? &kOnTriggerExit2D : &kOnTriggerStay2D);
        otherOfA = MessageData::FromObject(record.colliderB, kCollider2DClassID);
        otherOfB = MessageData::FromObject(record.colliderA, kCollider2DClassID);
    }
    else
    {
        message = state == kContact2DEnter ? &kOnCollisionEnter2D
                                           : (state == kContact2DExit ? &kOnCollisionExit2D : &kOnCollisionStay2D);
        otherOfA = otherOfB = MessageData::FromPointer(&record, kCollision2DMessageParameter);
    }
    // A collider on its body's game object hears the body's message.
    GameObject* const bodyA = GameObjectOf(record.rigidbodyA);
    GameObject* const bodyB = GameObjectOf(record.rigidbodyB);
    GameObject* const colliderA = GameObjectOf(record.colliderA);
    GameObject* const colliderB = GameObjectOf(record.colliderB);
    struct Send
    {
        GameObject* receiver;
        MessageData* data;
        bool toA;
    };
    const Send sends[] = {
        {bodyA, &otherOfA, true},
        {bodyA != nullptr && colliderA == bodyA ? nullptr : colliderA, &otherOfA, true},
        {bodyB, &otherOfB, false},
        {bodyB != nullptr && colliderB == bodyB ? nullptr : colliderB, &otherOfB, false},
    };
    for (size_t i = 0; i < std::size(sends); ++i)
    {
        // A receiver that removed, deactivated or rebuilt a part of the pair stops the rest.
        if (i > 0 && changeStopsCallbacks && record.state == kContact2DNone)
            return;
        record.deliveringToA = sends[i].toA;
        if (sends[i].receiver != nullptr)
            sends[i].receiver->SendMessageAny(*message, *sends[i].data);
    }
}

std::vector<Collision2DRecord> CollisionListener2D::GetRecords() const
{
    std::vector<Collision2DRecord> records;
    for (auto it = m_Contacts->slots.begin(); it != m_Contacts->slots.end(); ++it)
        records.push_back(m_Contacts->CopyAt(it));
    return records;
}

void CollisionListener2D::Clear()
{
    m_Contacts->Clear();
    m_ReportList.clear();
}

ReceivedCollision2D GetReceivedCollision2D(const Collision2DRecord& record)
{
    ReceivedCollision2D received;
    const bool toA = record.deliveringToA;
    received.rigidbody = toA ? record.rigidbodyB : record.rigidbodyA;
    received.collider = toA ? record.colliderB : record.colliderA;
    Collider2D* own = toA ? record.colliderA : record.colliderB;
    const float sign = toA ? -1.0f : 1.0f;
    const Vector2f normal = record.normal * sign;
    received.relativeVelocity = record.relativeVelocity * sign;
    for (int i = 0; i < record.pointCount && i < 2; ++i)
        received.contacts.push_back(ReceivedContactPoint2D{record.points[i], normal, received.collider, own});
    return received;
}
