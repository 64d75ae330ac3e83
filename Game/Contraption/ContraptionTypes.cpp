/*
 * Registers the contraption's record types and their fields with the managed runtime, and creates
 * the collections that the records own. Construct gives group, scan and search records empty
 * containers, so the code using them can add entries without null tests. A search record is
 * emptied by Reset before reuse, then fed group numbers through its queue.
 */
#include "Game/Contraption/ContraptionTypes.h"

#include "Game/Contraption/MotorWheel.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PartJoint, Game::kGameImage, "", "PartJoint")
{
    MANAGED_FIELD(partA);
    MANAGED_FIELD(partB);
    MANAGED_FIELD(joint);
}

MANAGED_REGISTER(Game::PartGroup, Game::kGameImage, "", "PartGroup")
{
    MANAGED_FIELD(hasPoweredPart);
    MANAGED_FIELD(hasControlPart);
    MANAGED_FIELD(controlPart);
    MANAGED_FIELD(power);
    MANAGED_FIELD(load);
    MANAGED_FIELD(motorWheels);
    MANAGED_FIELD(partCount);
    MANAGED_FIELD(lastGroundContactTime);
}

MANAGED_REGISTER(Game::ConnectivityScan, Game::kGameImage, "", "ConnectivityScan")
{
    MANAGED_FIELD(pendingParts);
    MANAGED_FIELD(frontier);
    MANAGED_FIELD(nextGroupIndex);
    MANAGED_FIELD(currentGroup);
    MANAGED_FIELD(groups);
    MANAGED_FIELD(steps);
    MANAGED_FIELD(done);
}

MANAGED_REGISTER(Game::GroupSearch, Game::kGameImage, "", "GroupSearch")
{
    MANAGED_FIELD(queue);
    MANAGED_FIELD(visited);
}

MANAGED_REGISTER(Game::ButtonGroup, Game::kGameImage, "", "ButtonGroup")
{
    MANAGED_FIELD(category);
    MANAGED_FIELD(buttonIndex);
    MANAGED_FIELD(position);
    MANAGED_FIELD(count);
}

namespace Game
{
void PartGroup::Construct() { motorWheels = managed::New<managed::List<managed::Ref<MotorWheel>>>(); }

void ConnectivityScan::Construct()
{
    pendingParts = managed::New<managed::Queue<managed::Ref<PartBase>>>();
    frontier = managed::New<managed::Queue<managed::Ref<PartBase>>>();
    currentGroup = managed::New<PartGroup>();
    groups = managed::New<managed::List<managed::Ref<PartGroup>>>();
}

void GroupSearch::Construct()
{
    queue = managed::New<managed::Queue<int32_t>>();
    visited = managed::New<managed::HashSet<int32_t>>();
}

// Both containers go together: a leftover visited entry would make the next search skip that
// group.
void GroupSearch::Reset()
{
    queue->Clear();
    visited->Clear();
}

// Marks nothing as visited. The search must do that itself; until then, enqueuing group 3 twice
// leaves it in the queue twice.
void GroupSearch::EnqueueUnlessVisited(int32_t group)
{
    if (!visited->Contains(group))
        queue->Enqueue(group);
}
}  // namespace Game
