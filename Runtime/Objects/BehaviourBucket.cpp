/*
 * Keeps nodes and array slots pointing at each other: a node's index and pending flag name its
 * slot, so a removal overwrites that slot without a search. Nodes enter through the pending array,
 * and Integrate moves them to the active one.
 */
#include "Runtime/Objects/BehaviourBucket.h"

void BehaviourManagerNode::RemoveFromList()
{
    if (bucket != nullptr)
        bucket->Remove(*this);
}

BehaviourBucket::~BehaviourBucket()
{
    for (std::vector<Entry>* entries : {&m_Active, &m_Pending})
        for (const Entry& entry : *entries)
            if (entry.node != nullptr)
            {
                entry.node->bucket = nullptr;
                entry.node->index = -1;
            }
}

void BehaviourBucket::AddPending(BehaviourManagerNode& node)
{
    node.RemoveFromList();
    node.bucket = this;
    node.index = static_cast<int32_t>(m_Pending.size());
    node.pending = true;
    m_Pending.push_back(Entry{&node, node.owner});
}

void BehaviourBucket::Remove(BehaviourManagerNode& node)
{
    if (node.pending)
        m_Pending[static_cast<size_t>(node.index)] = Entry{nullptr, nullptr};
    else
    {
        m_Active[static_cast<size_t>(node.index)] = Entry{nullptr, nullptr};
        ++m_ActiveHoles;
    }
    node.bucket = nullptr;
    node.index = -1;
    node.pending = false;
}

void BehaviourBucket::Integrate()
{
    if (m_PassDepth == 0 && m_ActiveHoles > 0)
        CloseHoles();
    // Holes in the pending array need no count, because this loop drops them before the array is
    // cleared.
    for (const Entry& entry : m_Pending)
    {
        if (entry.node == nullptr)
            continue;
        entry.node->index = static_cast<int32_t>(m_Active.size());
        entry.node->pending = false;
        m_Active.push_back(entry);
    }
    m_Pending.clear();
}

void BehaviourBucket::CloseHoles()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Active.size(); ++i)
    {
        const Entry entry = m_Active[i];
        if (entry.node == nullptr)
            continue;
        // Entries slide down over the holes in order: with A, hole, B, the node of B goes from
        // index 2 to 1.
        if (kept != i)
        {
            entry.node->index = static_cast<int32_t>(kept);
            m_Active[kept] = entry;
        }
        ++kept;
    }
    m_Active.resize(kept);
    m_ActiveHoles = 0;
}
