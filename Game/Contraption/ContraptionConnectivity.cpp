// The contraption's connected groups: assigned a few parts per step (or at once), their totals, the
// power factor that powered parts scale their forces by, reach through ropes, and the view bounds.
#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/MotorWheel.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/SwitchPart.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;

// Queues every part for a fresh flood fill and clears only pendingGroupIndex, where -1 means not
// yet assigned. The groupIndex values and the groups list stay as they are, so queries keep
// answering from the last complete scan until the new one commits. A scan already under way is
// replaced.
void Contraption::StartConnectivityScan()
{
    Ref<ConnectivityScan> scan = managed::New<ConnectivityScan>();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (part)
            part->pendingGroupIndex = -1;
        scan->pendingParts->Enqueue(part);
    }
    connectivityScan = scan;
}

// One slice of the flood fill. A step works on one group at most and assigns up to
// kPartsPerScanStep parts, keeping the rest in the scan's frontier for the next call. A group of 8
// parts takes two steps: 6, then 2.
void Contraption::ConnectivityStep(Ref<ConnectivityScan> s)
{
    if (!s || s->done)
        return;
    s->steps += 1;
    if (s->frontier->get_Count() == 0)
    {
        while (s->pendingParts->get_Count() > 0)
        {
            Ref<PartBase> part = s->pendingParts->Dequeue();
            // Parts that an earlier group's fill already reached are still in this queue and are
            // dropped here. The queue can therefore run empty without opening a new group.
            if (part && part->pendingGroupIndex == -1)
            {
                s->currentGroup = managed::New<PartGroup>();
                s->frontier = managed::New<managed::Queue<Ref<PartBase>>>();
                s->frontier->Enqueue(part);
                break;
            }
        }
    }
    if (s->frontier->get_Count() > 0)
    {
        int32_t n = 0;
        while (s->frontier->get_Count() > 0)
        {
            Ref<PartBase> p = s->frontier->Dequeue();
            // A part can be queued by several neighbours before its turn comes; only the first
            // visit counts, so loads and powers are not added twice.
            if (!p || p->pendingGroupIndex != -1)
                continue;
            p->pendingGroupIndex = s->nextGroupIndex;
            Ref<PartGroup> group = s->currentGroup;
            group->partCount += 1;
            group->load += p->weight;
            // The multiplier in force during this step goes into the stored total.
            group->power += p->power * powerMultiplier;
            // The core's power counts in the total above, but a core alone does not make its group
            // a powered one.
            if (p->power > 0 && p->kind != PartBase::kCoreKind)
                group->hasPoweredPart = true;
            if (managed::As<SwitchPart>(p))
            {
                group->hasControlPart = true;
                // With several switches in one group, the last one visited is kept.
                group->controlPart = p;
            }
            // Wheels are listed per group so that GetPowerFactor can discount those off the
            // ground.
            if (p->kind == 23)
                if (Ref<MotorWheel> wheel = p->GetComponent<MotorWheel>())
                    group->motorWheels->Add(wheel);
            EnqueueJoinedParts(s, p);
            n += 1;
            // The limit applies only while parts are still waiting; when the sixth part empties
            // the frontier, the group closes in this same step.
            if (n == kPartsPerScanStep && s->frontier->get_Count() > 0)
                return;
        }
        s->groups->Add(s->currentGroup);
        // Keeps the next index equal to the position the next group will take in the list, which
        // lets groupIndex be used directly as a subscript.
        s->nextGroupIndex = s->groups->get_Count();
    }
    // Closing the last group is not always the end. For a single group of 3 parts, the first step
    // leaves 2 assigned parts in pendingParts, and a second step drains them and commits.
    if (s->pendingParts->get_Count() > 0 || s->frontier->get_Count() > 0)
        return;
    // Indices and group list are switched over together, in one step, so that groupIndex does not
    // point into a list from another scan.
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            part->groupIndex = part->pendingGroupIndex;
    groups = s->groups;
    s->done = true;
}

// Queues the unassigned parts that move with p. Joint records have no direction here, so p is
// looked for on both sides.
void Contraption::EnqueueJoinedParts(const Ref<ConnectivityScan>& s, const Ref<PartBase>& p)
{
    for (int32_t i = 0; i < joints->get_Count(); ++i)
    {
        Ref<PartJoint> record = joints->get_Item(i);
        if (record->partA.Get() == p.Get() && record->partB && record->partB->pendingGroupIndex == -1)
            s->frontier->Enqueue(record->partB);
        else if (record->partB.Get() == p.Get() && record->partA && record->partA->pendingGroupIndex == -1)
            s->frontier->Enqueue(record->partA);
    }
    // A held part and its holder belong to one group even without a joint record. Both directions
    // are followed because the fill may reach either one first.
    if (p->heldPart && p->heldPart->pendingGroupIndex == -1)
        s->frontier->Enqueue(p->heldPart);
    if (p->holder && p->holder->pendingGroupIndex == -1)
        s->frontier->Enqueue(p->holder);
}

// Scans to the end at once, without a step limit. Unlike FinishScan it neither notifies the parts
// nor recounts them; a caller that needs this must do it itself.
void Contraption::RunConnectivityScan()
{
    StartConnectivityScan();
    Ref<ConnectivityScan> scan = connectivityScan;
    while (!scan->done)
        ConnectivityStep(scan);
    connectivityScan = nullptr;
    ComputeCoreReach();
}

// The scan is cleared before the notifications, so one started from a part's handler would not be
// wiped here. During the notifications, coreReachableGroups still holds the result of the previous
// search.
void Contraption::FinishScan()
{
    connectivityScan = nullptr;
    NotifyGroupsChanged();
    RecountParts();
    ComputeCoreReach();
}

// Does nothing unless a scan was started. The step limit bounds the work of one call: from a fresh
// scan, 101 unconnected parts just fit, as each takes one step, while 102 do not.
void Contraption::UpdateConnectivity()
{
    if (!connectivityScan)
        return;
    Ref<ConnectivityScan> scan = connectivityScan;
    for (int32_t steps = 0; !scan->done && steps < kUpdateConnectivityStepLimit; ++steps)
        ConnectivityStep(scan);
    // An unfinished scan is dropped: the groups of the last complete scan stay in force.
    FinishScan();
}

void Contraption::NotifyGroupsChanged()
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            part->OnGroupsChanged();
}

// Turns the group's power-to-load ratio into a force factor with a curve that flattens as power
// grows. Power 4 on load 8 gives 0.5^0.75, about 0.59; power 40 on load 10 gives 4^0.585, about
// 2.25. The ratio is capped at 10, so the factor stays below 3.9. A part without a valid group
// gets 0.
float Contraption::GetPowerFactor(Ref<PartBase> part)
{
    if (!part || part->groupIndex < 0 || part->groupIndex >= groups->get_Count())
        return 0;
    Ref<PartGroup> g = groups->get_Item(part->groupIndex);
    float load = g->load;
    // A motor wheel off the ground counts with a tenth of its weight: one of weight 5 takes 4.5
    // off. Only the local copy changes, not the group's stored load.
    for (int32_t i = 0; i < g->motorWheels->get_Count(); ++i)
        if (Ref<MotorWheel> wheel = g->motorWheels->get_Item(i); wheel && !wheel->IsGrounded())
            load += -0.9f * wheel->weight;
    float ratio;
    float exponent = 0.75f;
    if (load > 1)
    {
        ratio = ZelvoEngine::Mathf::Min(g->power / load, 10.0f);
        if (ratio > 1)
            exponent = 0.585f;
    }
    else
    {
        // Loads of 1 or less skip the division, which also covers zero; with any positive power
        // the factor is exactly 1.
        ratio = g->power > 0 ? 1.0f : 0.0f;
    }
    return std::pow(ratio, exponent);
}

bool Contraption::GroupHasPoweredPart(int32_t group)
{
    return group >= 0 && group < groups->get_Count() && groups->get_Item(group)->hasPoweredPart;
}

bool Contraption::GroupHasControlPart(Ref<PartBase> part)
{
    return part && part->groupIndex >= 0 && part->groupIndex < groups->get_Count() &&
           groups->get_Item(part->groupIndex)->hasControlPart;
}

Ref<PartBase> Contraption::GetGroupControlPart(Ref<PartBase> part)
{
    if (!part || part->groupIndex < 0 || part->groupIndex >= groups->get_Count())
        return nullptr;
    return groups->get_Item(part->groupIndex)->controlPart;
}

int32_t Contraption::GetGroupPartCount(int32_t group)
{
    return group >= 0 && group < groups->get_Count() ? groups->get_Item(group)->partCount : 0;
}

// The time is kept on the group object. A completed scan brings new group objects, so contacts
// recorded before it are not carried over.
void Contraption::RecordGroundContact(Ref<PartBase> part)
{
    if (part && part->groupIndex >= 0 && part->groupIndex < groups->get_Count())
        groups->get_Item(part->groupIndex)->lastGroundContactTime = ZelvoEngine::Time::get_time();
}

float Contraption::GetGroupGroundContactTime(int32_t group)
{
    return group >= 0 && group < groups->get_Count() ? groups->get_Item(group)->lastGroundContactTime : 0;
}

// ---- reach through ropes ----

void Contraption::EnqueueRopeNeighbours(int32_t g)
{
    for (int32_t i = 0; i < ropes->get_Count(); ++i)
    {
        Ref<RopePart> rope = ropes->get_Item(i);
        // A cut rope links nothing.
        if (!rope || rope->IsCut())
            continue;
        Ref<PartBase> start = rope->get_StartPart();
        Ref<PartBase> end = rope->get_EndPart();
        if (start && end)
        {
            // An intact rope with both ends tied links their groups in both directions. Coming
            // from an end, the search goes straight to the other end and does not queue the rope's
            // own group, which may be a separate one.
            if (g == start->groupIndex)
                groupSearch->EnqueueUnlessVisited(end->groupIndex);
            else if (g == end->groupIndex)
                groupSearch->EnqueueUnlessVisited(start->groupIndex);
            else if (g == rope->groupIndex)
            {
                groupSearch->EnqueueUnlessVisited(end->groupIndex);
                groupSearch->EnqueueUnlessVisited(start->groupIndex);
            }
        }
        else if ((start || end) && g == rope->groupIndex)
        {
            // With a single end tied, the link goes one way: from the rope's group to that end's
            // group.
            if (end)
                groupSearch->EnqueueUnlessVisited(end->groupIndex);
            if (start)
                groupSearch->EnqueueUnlessVisited(start->groupIndex);
        }
    }
}

// Breadth-first search over groups, with ropes as the edges, storing the result for
// IsConnectedToCore and GetViewBounds. It reads groupIndex and the ropes' cut state as they are
// now, so it must run after a scan has committed. Without a core the list stays empty.
void Contraption::ComputeCoreReach()
{
    coreReachableGroups->Clear();
    if (!corePart)
        return;
    groupSearch->Reset();
    groupSearch->queue->Enqueue(corePart->groupIndex);
    // Each group is searched once; a group queued twice before its visit is appended twice, which
    // membership tests do not mind.
    while (groupSearch->queue->get_Count() > 0)
    {
        const int32_t g = groupSearch->queue->Dequeue();
        coreReachableGroups->Add(g);
        if (!groupSearch->visited->Add(g))
            continue;
        EnqueueRopeNeighbours(g);
    }
}

// The same walk as ComputeCoreReach, but done afresh for each query and ended at the first match.
// Both use the shared groupSearch, so neither may run inside the other.
bool Contraption::IsGroupReachable(Ref<PartBase> from, Ref<PartBase> to)
{
    if (!from || !to)
        return false;
    groupSearch->Reset();
    groupSearch->queue->Enqueue(from->groupIndex);
    while (groupSearch->queue->get_Count() > 0)
    {
        const int32_t g = groupSearch->queue->Dequeue();
        if (g == to->groupIndex)
            return true;
        if (!groupSearch->visited->Add(g))
            continue;
        EnqueueRopeNeighbours(g);
    }
    return false;
}

namespace
{
// The end of a rope part that stands for it in a connection query, or the part itself.
Ref<PartBase> ConnectionEnd(const Ref<PartBase>& part, const Ref<ZelvoEngine::Collider>& collider)
{
    Ref<RopePart> rope = managed::As<RopePart>(part);
    if (!rope)
        return part;
    // The halves of a cut rope may hang on different groups, so the collider decides: the start
    // part if the rope owns it, otherwise the end part.
    if (rope->IsCut())
        return rope->OwnsCollider(collider) ? rope->get_StartPart() : rope->get_EndPart();
    // While the rope is whole, either end will do, since the search crosses ropes. The result is
    // null when neither end is tied, which callers check.
    return rope->get_StartPart() ? rope->get_StartPart() : rope->get_EndPart();
}
}  // namespace

// Answers from the list ComputeCoreReach stored, whereas AreConnected searches anew.
bool Contraption::IsConnectedToCore(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider)
{
    if (!part)
        return false;
    Ref<PartBase> end = ConnectionEnd(part, collider);
    return end && coreReachableGroups->Contains(end->groupIndex);
}

bool Contraption::AreConnected(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider, Ref<PartBase> target)
{
    if (!part || !target)
        return false;
    Ref<PartBase> end = ConnectionEnd(part, collider);
    return end && IsGroupReachable(end, target);
}

// When the camera follows the core, the bounds cover a unit square around each part in the core's
// reach. A core at (0, 0) and a part at (3, 1) give x from -0.5 to 3.5 and y from -0.5 to 1.5. Any
// other target gets just its own unit square.
Rect Contraption::GetViewBounds()
{
    if (corePart && cameraTarget && cameraTarget.Get() == corePart.Get())
    {
        const Vector3 core = corePart->get_transform()->get_position();
        Rect bounds(core.x, core.y, 0, 0);
        for (int32_t i = 0; i < parts->get_Count(); ++i)
        {
            Ref<PartBase> part = parts->get_Item(i);
            // Parts of kind 30 and those cut off from the core do not widen the view.
            if (!part || part->kind == 30 || !coreReachableGroups->Contains(part->groupIndex))
                continue;
            const Vector3 p = part->get_transform()->get_position();
            bounds = ExpandRect(bounds, p.x - 0.5f, p.y - 0.5f, p.x + 0.5f, p.y + 0.5f);
        }
        return bounds;
    }
    if (!cameraTarget)
        return Rect(0, 0, 0, 0);
    const Vector3 target = cameraTarget->get_transform()->get_position();
    return Rect(target.x - 0.5f, target.y - 0.5f, 1, 1);
}

// Works on a copy and moves edges only outward, so a box already inside the rectangle leaves it
// unchanged.
Rect Contraption::ExpandRect(Rect rect, float minX, float minY, float maxX, float maxY)
{
    if (minX < rect.get_xMin())
        rect.set_xMin(minX);
    if (minY < rect.get_yMin())
        rect.set_yMin(minY);
    if (maxX > rect.get_xMax())
        rect.set_xMax(maxX);
    if (maxY > rect.get_yMax())
        rect.set_yMax(maxY);
    return rect;
}
}  // namespace Game
