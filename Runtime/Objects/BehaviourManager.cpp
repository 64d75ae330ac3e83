#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"

namespace behaviourmanager_detail
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

// Starts the loads a behaviour's update begins with (its wrapper, its game object's component list),
// so that they run beside the update before it rather than one after another behind it. Reads only
// the behaviour and its game object, both alive while the behaviour is in a list.
void PrefetchUpdateData(const Behaviour& behaviour)
{
    if (const void* wrapper = behaviour.GetManagedReference())
        __builtin_prefetch(wrapper);
    const GameObject* gameObject = behaviour.PeekGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const GameObject::ComponentContainer& components = gameObject->GetComponentContainerInternal();
    if (components.empty())
        return;
    __builtin_prefetch(components.data());
}
}  // namespace behaviourmanager_detail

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
            if (!toDo.IsEmpty())
            {
                // The next behaviour's data, and the behaviour after it (the sentinel owns nothing).
                BehaviourListNode* next = toDo.First();
                if (const Behaviour* afterNext = next->next->owner)
                    __builtin_prefetch(afterNext->GetGameObjectSlotAddress());
                PrefetchUpdateData(*next->owner);
            }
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
