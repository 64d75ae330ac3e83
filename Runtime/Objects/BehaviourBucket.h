#pragma once
// The behaviours of one execution order in one behaviour manager, as two
// arrays in registration order: the active ones, which a pass calls, and the
// pending ones added since the last pass began, which join the active ones at
// the start of the next. A removal leaves a hole (a null entry) that the next
// pass skips; the holes are closed up when no pass is walking the array.

#include <vector>

#include "Runtime/Objects/BehaviourManagerNode.h"

class BehaviourBucket
{
public:
    // The arrays hold the node and its owner, so that a pass can start the load of an owner far
    // ahead without first reading its node.
    struct Entry
    {
        BehaviourManagerNode* node;
        Behaviour* owner;
    };

    BehaviourBucket() = default;
    // Every node still held forgets the bucket.
    ~BehaviourBucket();
    BehaviourBucket(const BehaviourBucket&) = delete;
    BehaviourBucket& operator=(const BehaviourBucket&) = delete;

    // Appends the node to the pending array (taking it out of any bucket it is in first).
    void AddPending(BehaviourManagerNode& node);
    void Remove(BehaviourManagerNode& node);
    // Closes the active array's holes (unless a pass is walking it) and moves the pending nodes,
    // in order, to its end.
    void Integrate();

    // A pass over the active array: while one is under way (passes may nest), entries keep their
    // indices, so the array may gain entries at its end but never shifts.
    void BeginPass() { ++m_PassDepth; }
    void EndPass() { --m_PassDepth; }
    size_t GetActiveCount() const { return m_Active.size(); }
    // Null owner for a hole.
    const Entry& GetActive(size_t index) const { return m_Active[index]; }

private:
    void CloseHoles();

    std::vector<Entry> m_Active;
    std::vector<Entry> m_Pending;
    size_t m_ActiveHoles = 0;
    int m_PassDepth = 0;
};
