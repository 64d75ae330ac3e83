#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"

namespace behaviourmanager_detail
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

// What a behaviour's update reads first lies three loads deep (the behaviour, its game object, the
// game object's component list): a pass starts each stage's loads some calls ahead, once the stage
// before it has arrived, so that the loads of many behaviours run beside the calls.
constexpr size_t kPrefetchBehaviourAhead = 12;
constexpr size_t kPrefetchGameObjectAhead = 8;
constexpr size_t kPrefetchComponentsAhead = 4;

void PrefetchBehaviour(const Behaviour& behaviour)
{
    __builtin_prefetch(&behaviour);
    __builtin_prefetch(behaviour.GetGameObjectSlotAddress());
}

// The behaviour's wrapper and game object. Reads only the behaviour, alive while it is in a bucket.
void PrefetchGameObject(const Behaviour& behaviour)
{
    if (const void* wrapper = behaviour.GetManagedReference())
        __builtin_prefetch(wrapper);
    if (const GameObject* gameObject = behaviour.PeekGameObjectPtr())
        __builtin_prefetch(&gameObject->GetComponentContainerInternal());
}

// The game object's component list. Reads only the behaviour and its game object, both alive while
// the behaviour is in a bucket.
void PrefetchComponents(const Behaviour& behaviour)
{
    const GameObject* gameObject = behaviour.PeekGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const GameObject::ComponentContainer& components = gameObject->GetComponentContainerInternal();
    if (!components.empty())
        __builtin_prefetch(components.data());
}

// Marks a pass over the bucket, also when an update throws.
class BucketPass
{
public:
    explicit BucketPass(BehaviourBucket& bucket) : m_Bucket(bucket) { m_Bucket.BeginPass(); }
    ~BucketPass() { m_Bucket.EndPass(); }
    BucketPass(const BucketPass&) = delete;
    BucketPass& operator=(const BucketPass&) = delete;

private:
    BehaviourBucket& m_Bucket;
};

// Calls the operation on each behaviour active when the pass began; one removed meanwhile has left
// a hole, one added meanwhile waits among the pending ones.
template <class Operation>
void RunPass(BehaviourBucket& bucket, Operation operation)
{
    const BucketPass pass(bucket);
    const size_t count = bucket.GetActiveCount();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kPrefetchBehaviourAhead < count)
            if (const Behaviour* ahead = bucket.GetActive(i + kPrefetchBehaviourAhead).owner)
                PrefetchBehaviour(*ahead);
        if (i + kPrefetchGameObjectAhead < count)
            if (const Behaviour* ahead = bucket.GetActive(i + kPrefetchGameObjectAhead).owner)
                PrefetchGameObject(*ahead);
        if (i + kPrefetchComponentsAhead < count)
            if (const Behaviour* ahead = bucket.GetActive(i + kPrefetchComponentsAhead).owner)
                PrefetchComponents(*ahead);
        if (Behaviour* behaviour = bucket.GetActive(i).owner)
            operation(*behaviour);
    }
}
}  // namespace behaviourmanager_detail

using namespace behaviourmanager_detail;

BaseBehaviourManager::~BaseBehaviourManager()
{
    // The nodes belong to their behaviours; the buckets only forget them.
    for (auto& [order, bucket] : m_Buckets)
        delete bucket;
}

void BaseBehaviourManager::AddBehaviour(BehaviourManagerNode& node, int executionOrder)
{
    BehaviourBucket*& bucket = m_Buckets[executionOrder];
    if (bucket == nullptr)
        bucket = new BehaviourBucket();
    bucket->AddPending(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, bucket] : m_Buckets)
        bucket->Integrate();
}

void BaseBehaviourManager::CommonUpdate(BehaviourOperation operation)
{
    IntegrateLists();
    for (auto& [order, bucket] : m_Buckets)
        RunPass(*bucket, [operation](Behaviour& behaviour) { (behaviour.*operation)(); });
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
