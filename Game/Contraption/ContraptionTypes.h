#pragma once
// The contraption's companion records: a joint between two parts, a connected group with its
// totals, a pending group assignment, the scratch state of group searches, and a HUD button group.
#include "Platform/Managed/Collections/HashSet.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/Joint.h"

namespace Game
{
class PartBase;
class MotorWheel;

// A joint of the machine: it sits on partA's object and connects partB's body.
class PartJoint final : public managed::Object
{
    MANAGED_CLASS(PartJoint, managed::Object)
public:
    managed::Ref<PartBase> partA;
    managed::Ref<PartBase> partB;
    managed::Ref<ZelvoEngine::Joint> joint;
};

class PartGroup final : public managed::Object
{
    MANAGED_CLASS(PartGroup, managed::Object)
public:
    bool hasPoweredPart = false;
    bool hasControlPart = false;
    managed::Ref<PartBase> controlPart;
    float power = 0;
    float load = 0;
    managed::Ref<managed::List<managed::Ref<MotorWheel>>> motorWheels;
    int32_t partCount = 0;
    float lastGroundContactTime = 0;

    void Construct();
};

// One pending group assignment, run a few parts per step.
class ConnectivityScan final : public managed::Object
{
    MANAGED_CLASS(ConnectivityScan, managed::Object)
public:
    managed::Ref<managed::Queue<managed::Ref<PartBase>>> pendingParts;
    managed::Ref<managed::Queue<managed::Ref<PartBase>>> frontier;
    int32_t nextGroupIndex = 0;
    managed::Ref<PartGroup> currentGroup;
    managed::Ref<managed::List<managed::Ref<PartGroup>>> groups;
    int32_t steps = 0;
    bool done = false;

    void Construct();
};

// The scratch state of the searches over groups, reused by every search.
class GroupSearch final : public managed::Object
{
    MANAGED_CLASS(GroupSearch, managed::Object)
public:
    managed::Ref<managed::Queue<int32_t>> queue;
    managed::Ref<managed::HashSet<int32_t>> visited;

    void Construct();
    void Reset();
    void EnqueueUnlessVisited(int32_t group);
};

class ButtonGroup final : public managed::Object
{
    MANAGED_CLASS(ButtonGroup, managed::Object)
public:
    int32_t category = 0;
    int32_t buttonIndex = 0;
    ZelvoEngine::Vector3 position;
    int32_t count = 0;
};
}  // namespace Game
