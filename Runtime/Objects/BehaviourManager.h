#pragma once
// The behaviour managers: the per-frame passes that call Update, FixedUpdate
// and LateUpdate on registered behaviours. Behaviours sit in buckets keyed by
// execution order; buckets run in ascending order and, within a bucket, in
// registration order. A pass stays correct while the behaviours it calls add
// or remove behaviours: a removed one is not called again in the pass, an
// added one is first called in the next pass.

#include <map>

#include "Runtime/Objects/BehaviourBucket.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    // Puts the node at the end of its bucket's pending behaviours (moving it when held elsewhere).
    void AddBehaviour(BehaviourManagerNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourManagerNode& node) { node.RemoveFromList(); }
    // Moves each bucket's pending behaviours to the end of its active ones.
    void IntegrateLists();

protected:
    typedef void (Behaviour::*BehaviourOperation)();
    void CommonUpdate(BehaviourOperation operation);

private:
    std::map<int, BehaviourBucket*> m_Buckets;
};

// The Update pass.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The FixedUpdate pass, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The LateUpdate pass.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// A second Update pass, later in the frame.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// Behaviour's class init and cleanup callbacks. Destroy only after every
// behaviour has left the managers.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
