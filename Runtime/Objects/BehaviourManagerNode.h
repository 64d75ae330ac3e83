#pragma once
// A behaviour's place in one behaviour manager: the bucket holding it and its
// index in that bucket's arrays. A pass walks an array of behaviours, so the
// loads of many behaviours can be started ahead at once instead of one after
// another along a chain of links through the behaviours themselves. A node is
// in at most one bucket at a time; its bucket is null while it is in none.

#include <cstdint>

class Behaviour;
class BehaviourBucket;

struct BehaviourManagerNode
{
    Behaviour* owner = nullptr;
    BehaviourBucket* bucket = nullptr;
    int32_t index = -1;
    // In the bucket's pending array (called from the next pass on) rather than its active one.
    bool pending = false;

    explicit BehaviourManagerNode(Behaviour* nodeOwner = nullptr) : owner(nodeOwner) {}
    BehaviourManagerNode(const BehaviourManagerNode&) = delete;
    BehaviourManagerNode& operator=(const BehaviourManagerNode&) = delete;
    ~BehaviourManagerNode() { RemoveFromList(); }

    bool IsInList() const { return bucket != nullptr; }
    // Leaves the bucket; a pass under way does not call the behaviour again.
    void RemoveFromList();
};
