// Preparing the contraption for a run: the grid rebuilt from the parts' positions, the joints between
// neighbours, ropes, struts and wide parts, starting the parts; the joint list and its operations,
// the clean-up after a joint breaks, and pausing and ending a run.
#include <limits>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameTags.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/SuspensionStrutPart.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/Physics.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Joint;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;

namespace
{
// A null part yields false, so callers can pass the result of a cell look-up without testing it
// first.
bool IsKind(const Ref<PartBase>& part, int32_t a, int32_t b) { return part && (part->kind == a || part->kind == b); }

// Both parts must be non-null. A part without a collider is skipped, as there is then no pair to
// exempt.
void IgnoreCollisions(const Ref<PartBase>& a, const Ref<PartBase>& b)
{
    Ref<ZelvoEngine::Collider> first = a->get_collider();
    Ref<ZelvoEngine::Collider> second = b->get_collider();
    if (first && second)
        ZelvoEngine::Physics::IgnoreCollision(first, second);
}
}  // namespace

float Contraption::GetBreakForce(int32_t strengthClass)
{
    // Classes run from 0 to 4. A class outside that range contributes no strength, and the check
    // also guards the array index further down.
    if (strengthClass < 0 || strengthClass > 4)
        return 0;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // The table may be shorter than five entries. With three entries, class 2 reads the table
    // while class 3 falls through to the constant 12000.
    if (data && data->breakForces && strengthClass < data->breakForces->get_Count())
        return data->breakForces->get_Item(strengthClass);
    // Without the game data's table (or an entry of it) the shipped values hold, rather than a
    // break force of 0, which would break every joint at its first step.
    static constexpr float kShippedBreakForces[5] = {1500, 3000, 6000, 12000, 24000};
    return kShippedBreakForces[strengthClass];
}

// While PrepareForRun is active the forces come from the copy it took at its start, so a whole
// preparation uses one set of values without asking the game data for each joint. Joints made at
// other times look the force up afresh. The range test is repeated because the copy is indexed
// directly.
float Contraption::JointBreakForce(int32_t strengthClass) const
{
    if (!m_Preparing)
        return GetBreakForce(strengthClass);
    return strengthClass < 0 || strengthClass > 4 ? 0 : m_PreparedBreakForces[strengthClass];
}

// Decides whether a may be joined to b, where d is the direction from a to b. The test is not
// symmetric: b's connectionType of 0 refuses the general rule, but a's is not looked at for 0.
// PrepareForRun therefore tests its own part for 0 before calling.
bool Contraption::CanConnect(Ref<PartBase> a, Ref<PartBase> b, int32_t d)
{
    if (!a || !b)
        return false;
    // The touching sides must both be open, so b is asked about the side that faces back towards
    // a.
    if (!a->IsSideOpenA(d) || !b->IsSideOpenA(PartBase::OppositeSide(d)))
        return false;
    // At least one of the two must be of type 1. Types 2 and 1 connect, types 2 and 2 do not, and
    // type 1 towards type 0 does not.
    if (b->connectionType != 0 && (b->connectionType == 1 || a->connectionType == 1))
        return true;
    // Parts of kinds 14 and 20 also connect to each other whatever their connection types, but
    // only when one is above the other (directions 1 and 3).
    return (d == 1 || d == 3) && IsKind(a, 14, 20) && IsKind(b, 14, 20);
}

bool Contraption::CanConnectToward(Ref<PartBase> part, int32_t d)
{
    if (d < 0 || d > 3)
        return false;
    // An empty neighbouring cell arrives as null, which CanConnect answers with false.
    return CanConnect(part, GetNeighbour(part, d), d);
}

Ref<PartBase> Contraption::GetNeighbour(Ref<PartBase> part, int32_t d)
{
    if (!part || d < 0 || d > 3)
        return nullptr;
    // Directions count as 0 right, 1 up, 2 left, 3 down. From cell (4, 2), direction 3 adds (0,
    // -1) and reads cell (4, 1).
    static constexpr int32_t kDx[] = {1, 0, -1, 0};
    static constexpr int32_t kDy[] = {0, 1, 0, -1};
    return GetPartAt(Step(part->gridX, kDx[d]), Step(part->gridY, kDy[d]));
}

void Contraption::JoinRigidly(Ref<PartBase> a, Ref<PartBase> b)
{
    if (!a || !b)
        return;
    // The joint connects to the Rigidbody looked up on b, so b's body is set up first. During
    // preparation b may stand later in the part list and not have had its turn yet.
    b->SetupRigidbody();
    Ref<ZelvoEngine::FixedJoint> joint = a->get_gameObject()->AddComponent<ZelvoEngine::FixedJoint>();
    if (!joint)
        return;
    joint->set_connectedBody(b->get_gameObject()->GetComponent<Rigidbody>());
    // Both parts add their strength. With the shipped forces, classes 1 and 2 give 3000 + 6000 =
    // 9000.
    joint->set_breakForce(JointBreakForce(a->GetJointStrength()) + JointBreakForce(b->GetJointStrength()));
    AddPartJoint(a, b, joint);
}

// Lets a choose the joint through CreateJointTo, in place of the fixed joint that JoinRigidly
// makes. The argument order matters: a creates the joint and is recorded as partA.
void Contraption::JoinWithPartJoint(Ref<PartBase> a, Ref<PartBase> b)
{
    if (!a || !b)
        return;
    b->SetupRigidbody();
    AddPartJoint(a, b, a->CreateJointTo(b));
}

void Contraption::AddPartJoint(Ref<PartBase> a, Ref<PartBase> b, Ref<Joint> joint)
{
    Ref<PartJoint> record = managed::New<PartJoint>();
    record->partA = std::move(a);
    record->partB = std::move(b);
    record->joint = std::move(joint);
    joints->Add(record);
}

// GetRotatedSideB numbers the sides one above the directions: 1 right, 2 up, 3 left, 4 down. The
// part whose side B faces the other creates the joint, w having precedence when both do; if
// neither does, they are joined rigidly. For a neighbour on the right, w must show 1 or n must
// show 3; for one below, w must show 4 or n must show 2.
void Contraption::JoinNeighbour(const Ref<PartBase>& w, const Ref<PartBase>& n, bool right)
{
    const int32_t p = right ? 1 : 4;
    const int32_t q = right ? 3 : 2;
    if (w->GetRotatedSideB() == p)
        JoinWithPartJoint(w, n);
    else if (n->GetRotatedSideB() == q)
        JoinWithPartJoint(n, w);
    else
        JoinRigidly(w, n);
}

// Works in separate passes because each needs the previous one complete: first the grid is filled,
// then joints are made by looking up neighbours in it, then the parts are started, and last the
// groups and counts are built from the joined machine.
void Contraption::PrepareForRun()
{
    // The copy is filled before the flag below goes up, since JointBreakForce reads the copy as
    // soon as the flag is set.
    for (int32_t strength = 0; strength < 5; ++strength)
        m_PreparedBreakForces[strength] = GetBreakForce(strength);
    // The destructor lowers the flag on every way out of the function, an exception included, so
    // later joints go back to the live look-up.
    struct PreparingScope
    {
        bool& flag;
        explicit PreparingScope(bool& flag) : flag(flag) { flag = true; }
        ~PreparingScope() { flag = false; }
    } preparing(m_Preparing);
    hasBrokenJoint = false;
    if (Ref<Rigidbody> own = get_gameObject()->GetComponent<Rigidbody>())
    {
        secondFlag = false;
        own->set_isKinematic(false);
        own->set_useGravity(false);
        own->set_interpolation(static_cast<ZelvoEngine::RigidbodyInterpolation>(1));
    }
    stillTime = 0;
    parts = managed::New<PartList>();
    get_gameObject()->GetComponentsInChildren<PartBase>(false, parts);
    ropes->Clear();
    totalLoad = 0;
    liveCountedParts = 0;
    const Ref<managed::String> partTag = managed::String::FromUtf8(kPartTag);

    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> p = parts->get_Item(i);
        const Vector3 local = p->get_transform()->get_localPosition();
        // Local positions are rounded to the nearest cell, so a part at (2.04, -0.97) lands in
        // cell (2, -1).
        const int32_t u = ZelvoEngine::Mathf::RoundToInt(local.x);
        const int32_t v = ZelvoEngine::Mathf::RoundToInt(local.y);
        SetCell(u, v, p);
        // A held part shares its cell with its holder. The holder is written last, so the cell
        // ends up with the holder whichever of the two comes first in the list.
        if (p->holder)
            SetCell(u, v, p->holder);
        p->get_gameObject()->set_tag(partTag);
        Ref<ZelvoEngine::Transform> transform = p->get_transform();
        // Direct children only; deeper descendants keep their tags.
        for (int32_t c = 0; c < transform->get_childCount(); ++c)
            transform->GetChild(c)->get_gameObject()->set_tag(partTag);
        if (p->kind == PartBase::kCoreKind)
        {
            corePart = p;
            cameraTarget = p;
        }
        totalLoad += p->weight;
    }

    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> w = parts->get_Item(i);
        const int32_t x = w->gridX;
        const int32_t y = w->gridY;
        AppendDatasetUnit(x, y, w->kind, w->rotation, w->flipped);
        w->SetupRigidbody();
        // Each part looks only right and down, so two adjacent cells are examined from one end.
        // For parts at (0, 0) and (1, 0) the pair is handled on the turn of (0, 0), as the other
        // part looks at (2, 0) and (1, -1). Looking in all four directions would join pairs twice.
        if (w->connectionType != 0)
        {
            if (Ref<PartBase> r = GetPartAt(Step(x, 1), y); CanConnect(w, r, 0))
                JoinNeighbour(w, r, true);
            if (Ref<PartBase> l = GetPartAt(x, Step(y, -1)); CanConnect(w, l, 3))
                JoinNeighbour(w, l, false);
            if (w->kind == 30)
                PrepareRope(w);
            if (w->kind == 28)
                PrepareStrut(w);
        }
        if (w->kind == PartBase::kCoreKind && director && director->get_HeldCoreOnOwnLayer() && w->holder)
            w->get_gameObject()->set_layer(
                ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kHeldCoreLayer)));
        // Outside the connectionType test above, so wide parts get their own handling even with
        // type 0.
        if (w->kind == 32 || w->kind == 45)
            PrepareWidePart(w);
    }

    // Parts appended while starting (pieces split off) start in the same pass.
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part)
            continue;
        part->set_enabled(true);
        // The back reference is set before OnContraptionStart, so the part can already reach its
        // contraption from there.
        part->contraption = Ref<Contraption>(this);
        part->OnContraptionStart();
        part->FitColliders(false);
    }
    // Grouping waits until the joints exist and the start pass is over, because starting can
    // append further parts.
    RunConnectivityScan();
    BuildButtonGroups();
    NotifyGroupsChanged();
    RecountParts();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            part->UpdatePart();
    Ref<managed::Array<int32_t>> liftCounts;
    // The lifts divide the tether evenly: a count of 4 gives each a share of 0.25. The test for a
    // count above zero also keeps the division below valid.
    if (controlCounts->TryGetValue(1, liftCounts) && liftCounts && liftCounts->Data()[0] > 0)
    {
        const float share = 1.0f / static_cast<float>(liftCounts->Data()[0]);
        for (int32_t i = 0; i < parts->get_Count(); ++i)
            if (Ref<PartBase> part = parts->get_Item(i); part && part->kind == 1)
                if (Ref<TetheredLiftPart> lift = managed::As<TetheredLiftPart>(part))
                    lift->SetTetherShare(share);
    }
    // Raised last, once the parts have been started and grouped.
    isRunning = true;
}

// Finds the two cells at the rope's ends and hands their parts to Build, either of which may be
// null. The rope is the part itself or a component on it.
void Contraption::PrepareRope(const Ref<PartBase>& w)
{
    Ref<RopePart> rope = managed::As<RopePart>(w);
    if (!rope)
        rope = w->GetComponent<RopePart>();
    if (!rope)
        return;
    const int32_t x = w->gridX;
    const int32_t y = w->gridY;
    // Side code 5 means the rope lies horizontally. At cell (3, 2) its ends are then (2, 2) and
    // (4, 2); otherwise they are (3, 3) and (3, 1).
    const bool horizontal = w->GetRotatedSideB() == 5;
    Ref<PartBase> candidates[2] = {horizontal ? GetPartAt(Step(x, -1), y) : GetPartAt(x, Step(y, 1)),
                                   horizontal ? GetPartAt(Step(x, 1), y) : GetPartAt(x, Step(y, -1))};
    // The rope hangs on whatever part lies at its ends (a frame, a holder, a decoupler...); a rope
    // there joins only when it lies the same way.
    for (Ref<PartBase>& candidate : candidates)
    {
        if (candidate && candidate->GetComponent<RopePart>() && candidate->rotation != w->rotation)
            candidate = nullptr;
        // The end parts get their bodies before the rope is built onto them, as they may not have
        // been reached by the preparation loop.
        if (candidate)
            candidate->SetupRigidbody();
    }
    rope->Build(candidates[0], candidates[1]);
    ropes->Add(rope);
}

// A strut gets an anchor only when its side B has no connectable neighbour. Side code 4 becomes
// direction 3, the cell below; a code outside 1 to 4 has no direction and leads straight to the
// anchor.
void Contraption::PrepareStrut(const Ref<PartBase>& w)
{
    const int32_t m = w->GetRotatedSideB();
    if (m >= 1 && m <= 4)
        if (Ref<PartBase> neighbour = GetNeighbour(w, m - 1); neighbour && CanConnect(w, neighbour, m - 1))
            return;
    if (Ref<SuspensionStrutPart> strut = managed::As<SuspensionStrutPart>(w))
        strut->CreateAnchor();
}

// Covers the part's own row and the row above. For a part at (4, 2), the outer cells are x = 2 and
// x = 6 in rows 2 and 3, and the inner cells are x = 3 to 5 in both rows without (4, 2) itself.
void Contraption::PrepareWidePart(const Ref<PartBase>& w)
{
    const int32_t x = w->gridX;
    const int32_t y = w->gridY;
    for (int32_t i = 0; i <= 1; ++i)
    {
        for (int32_t o : {-2, 2})
            if (Ref<PartBase> side = GetPartAt(Step(x, o), Step(y, i)); IsKind(side, 14, 20))
            {
                side->SetupRigidbody();
                IgnoreCollisions(w, side);
            }
        for (int32_t j = -1; j <= 1; ++j)
        {
            if (i == 0 && j == 0)
                continue;
            Ref<PartBase> h = GetPartAt(Step(x, j), Step(y, i));
            if (IsKind(h, 5, 18))
            {
                h->SetupRigidbody();
                // Kinds 5 and 18 are joined only when directly left or right of the part. In the
                // row above they merely stop colliding with it.
                if (i == 0)
                    JoinRigidly(w, h);
                else
                    IgnoreCollisions(w, h);
            }
            else if (h && h->kind == 28)
            {
                h->SetupRigidbody();
                IgnoreCollisions(w, h);
            }
        }
    }
}

// Lists direct connections only: the far ends of the part's joints, then its holder and the part
// it holds. A pair linked both by a joint and by holding appears twice, so callers must tolerate
// duplicates.
Ref<Contraption::PartList> Contraption::GetJoinedParts(Ref<PartBase> part)
{
    Ref<PartList> joined = managed::New<PartList>();
    for (int32_t i = 0; i < joints->get_Count(); ++i)
    {
        Ref<PartJoint> record = joints->get_Item(i);
        if (record->partA.Get() == part.Get())
            joined->Add(record->partB);
        else if (record->partB.Get() == part.Get())
            joined->Add(record->partA);
    }
    if (part && part->holder)
        joined->Add(part->holder);
    if (part && part->heldPart)
        joined->Add(part->heldPart);
    return joined;
}

// Looks at the joint list alone; unlike GetJoinedParts, being held or holding does not count.
bool Contraption::IsJoined(Ref<PartBase> part)
{
    for (int32_t i = 0; i < joints->get_Count(); ++i)
    {
        Ref<PartJoint> record = joints->get_Item(i);
        if (record->partA.Get() == part.Get() || record->partB.Get() == part.Get())
            return true;
    }
    return false;
}

// Fills the caller's array and returns how many entries were written. It stops when the array is
// full and leaves the rest untouched, so only the returned number of entries may be read.
int32_t Contraption::CollectJoints(Ref<PartBase> part, Ref<managed::Array<Ref<Joint>>> found)
{
    if (!found)
        return 0;
    // The part and its holder, or the part it holds, are treated as one: joints of either are
    // collected. A joint between the two still matches once, since each record is tested a single
    // time.
    Ref<PartBase> q = part && part->holder ? part->holder : (part && part->heldPart ? part->heldPart : nullptr);
    int32_t stored = 0;
    for (int32_t i = 0; i < joints->get_Count() && stored < found->GetLength(); ++i)
    {
        Ref<PartJoint> record = joints->get_Item(i);
        // Exact class comparison: hinge-like or other special joints made by the parts are left
        // out, and so are records whose joint is gone.
        if (!record->joint || record->joint->GetClass() != managed::ClassOf<ZelvoEngine::FixedJoint>())
            continue;
        const PartBase* a = record->partA.Get();
        const PartBase* b = record->partB.Get();
        if (a == part.Get() || b == part.Get() || (q && (a == q.Get() || b == q.Get())))
            found->Data()[stored++] = record->joint;
    }
    return stored;
}

// Affects the joints present now; those made later get their usual finite force.
void Contraption::MakeJointsUnbreakable()
{
    for (int32_t i = 0; i < joints->get_Count(); ++i)
        if (Ref<Joint> joint = joints->get_Item(i)->joint)
            joint->set_breakForce(std::numeric_limits<float>::infinity());
}

void Contraption::DestroyAllJoints()
{
    for (int32_t i = 0; i < joints->get_Count(); ++i)
        if (Ref<Joint> joint = joints->get_Item(i)->joint)
            ZelvoEngine::Object::Destroy(joint.Get());
    joints->Clear();
}

void Contraption::DestroyAllParts()
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            ZelvoEngine::Object::Destroy(part->get_gameObject().Get());
    isRunning = false;
}

// Appends without clearing, so the caller passes an empty list.
void Contraption::CollectBodies(managed::List<Ref<Rigidbody>>& bodies)
{
    Ref<managed::Array<Ref<Rigidbody>>> found = get_gameObject()->GetComponentsInChildren<Rigidbody>();
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
        bodies.Add(found->Data()[i]);
}

void Contraption::FreezeMotion()
{
    isRunning = false;
    savedVelocities->Clear();
    managed::List<Ref<Rigidbody>> bodies;
    CollectBodies(bodies);
    for (int32_t i = 0; i < bodies.get_Count(); ++i)
    {
        Ref<Rigidbody> body = bodies.get_Item(i);
        // The velocity is read before the body turns kinematic, as afterwards it would no longer
        // give the motion to restore.
        savedVelocities->set_Item(body, body->get_velocity());
        body->set_isKinematic(true);
    }
}

void Contraption::ResumeMotion()
{
    managed::List<Ref<Rigidbody>> bodies;
    CollectBodies(bodies);
    for (int32_t i = 0; i < bodies.get_Count(); ++i)
    {
        Ref<Rigidbody> body = bodies.get_Item(i);
        // The body has to be dynamic again before it is given a velocity. One without a saved
        // entry, such as a body added during the pause, is released without one being set.
        body->set_isKinematic(false);
        Vector3 saved;
        if (savedVelocities->TryGetValue(body, saved))
            body->set_velocity(saved);
    }
    isRunning = true;
}

// Drops the records of broken joints and frees held parts whose joint to their holder broke. The
// flag goes up at once, while the list is examined only after the yield. The local reference keeps
// the contraption alive across that wait.
managed::IEnumerator Contraption::CleanUpBrokenJoints()
{
    Ref<Contraption> self(this);
    self->hasBrokenJoint = true;
    co_yield managed::Ref<managed::Object>();
    std::vector<Ref<PartJoint>> broken;
    for (int32_t i = 0; i < self->joints->get_Count(); ++i)
    {
        Ref<PartJoint> record = self->joints->get_Item(i);
        if (record->joint && record->partA && record->partB)
            continue;
        // Either end of the record may be the held part, so both orientations are tried.
        for (int32_t end = 0; end < 2; ++end)
        {
            Ref<PartBase> held = end == 0 ? record->partA : record->partB;
            Ref<PartBase> other = end == 0 ? record->partB : record->partA;
            if (held && held->holder && held->holder.Get() == other.Get())
            {
                // The link is cleared on both sides before the held part is told of its release,
                // so its handler already sees itself as free.
                other->heldPart = nullptr;
                other->FitColliders(false);
                held->holder = nullptr;
                held->OnReleasedFromHolder();
            }
        }
        broken.push_back(record);
    }
    // Removal waits until the scan is over, because taking records out during it would shift the
    // indices and skip entries.
    for (const Ref<PartJoint>& record : broken)
        self->joints->Remove(record);
    // The groups are worked out again only now, from a joint list without the broken records.
    self->StartConnectivityScan();
}
}  // namespace Game
