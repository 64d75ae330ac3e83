#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"

namespace behaviourmanager_detail
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

// A pass starts the load of each behaviour some calls ahead and, once that has arrived, the load of
// its script instance, so that the loads of many behaviours run beside the calls. The pass is bound
// by the loads in flight: it fetches nothing deeper (a game object, its component list) that a
// callee may never read.
constexpr size_t kPrefetchBehaviourAhead = 12;
constexpr size_t kPrefetchInstanceAhead = 6;

// What an update reads of its behaviour lies in the first bytes: the object header, the behaviour's
// flags and a derived behaviour's first members (a script behaviour's start flag and method table).
// Most objects are not aligned to cache lines, so those bytes usually span two; a script behaviour
// is aligned, so they are one.
constexpr size_t kBehaviourHeadBytes = 64;

void PrefetchBehaviour(const Behaviour& behaviour)
{
    const char* bytes = reinterpret_cast<const char*>(&behaviour);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + kBehaviourHeadBytes - 1);
}

// Reads only the behaviour, alive while it is in a bucket. A script behaviour's instance usually
// sits in a line-aligned slot, so its header and wrapper fields (what the first engine calls of the
// script read) are one line.
void PrefetchInstance(const Behaviour& behaviour)
{
    if (const void* wrapper = behaviour.GetManagedReference())
        __builtin_prefetch(wrapper);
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
        if (i + kPrefetchInstanceAhead < count)
            if (const Behaviour* ahead = bucket.GetActive(i + kPrefetchInstanceAhead).owner)
                PrefetchInstance(*ahead);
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
