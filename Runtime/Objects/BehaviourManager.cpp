#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"

namespace behaviourmanager_detail
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
}

using namespace behaviourmanager_detail;

BaseBehaviourManager::~BaseBehaviourManager()
{
    // The nodes belong to their behaviours; the lists only forget them.
    for (auto& [order, bucket] : m_Buckets)
        delete bucket;
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    Bucket*& bucket = m_Buckets[executionOrder];
    if (bucket == nullptr)
        bucket = new Bucket();
    bucket->pending.PushBack(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, bucket] : m_Buckets)
        bucket->active.Splice(bucket->pending);
}

void BaseBehaviourManager::CommonUpdate(BehaviourOperation operation)
{
    IntegrateLists();
    for (auto& [order, bucket] : m_Buckets)
    {
        // Each behaviour moves back to the active list before it is called, so
        // one that removes itself or another simply leaves whichever list holds
        // it. Nodes left over after an unwinding are unlinked by the to-do list.
        BehaviourList toDo;
        toDo.Swap(bucket->active);
        while (!toDo.IsEmpty())
        {
            BehaviourListNode* node = toDo.First();
            bucket->active.PushBack(*node);
            (node->owner->*operation)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::LateUpdate);
}

void UpdateManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

BehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *gUpdateManager;
}

void CreateBehaviourManagers()
{
    gBehaviourManager = new BehaviourManager();
    gFixedBehaviourManager = new FixedBehaviourManager();
    gLateBehaviourManager = new LateBehaviourManager();
    gUpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    delete gBehaviourManager;
    gBehaviourManager = nullptr;
    delete gFixedBehaviourManager;
    gFixedBehaviourManager = nullptr;
    delete gLateBehaviourManager;
    gLateBehaviourManager = nullptr;
    delete gUpdateManager;
    gUpdateManager = nullptr;
}
