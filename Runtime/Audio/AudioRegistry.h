#pragma once
// The audio manager's registries of sources: intrusive circular lists with a sentinel, so adding,
// moving and removing a member never allocates. A member embeds one node per registry it can be
// in. Appending a node unlinks it from wherever it was; unlinking an unlinked node does nothing.
// Visits run from the oldest member to the newest and may move or unlink the node they are at.

#include <cstddef>

template <class T>
class AudioRegistry;

template <class T>
class AudioRegistryNode
{
public:
    explicit AudioRegistryNode(T* owner) : m_Owner(owner) {}
    ~AudioRegistryNode() { Unlink(); }
    AudioRegistryNode(const AudioRegistryNode&) = delete;
    AudioRegistryNode& operator=(const AudioRegistryNode&) = delete;

    bool IsLinked() const { return m_Next != nullptr; }
    void Unlink()
    {
        if (m_Next == nullptr)
            return;
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        m_Previous = m_Next = nullptr;
    }

private:
    friend class AudioRegistry<T>;
    AudioRegistryNode* m_Previous = nullptr;
    AudioRegistryNode* m_Next = nullptr;
    T* m_Owner;
};

template <class T>
class AudioRegistry
{
public:
    AudioRegistry() { m_Head.m_Previous = m_Head.m_Next = &m_Head; }
    ~AudioRegistry() { Clear(); }
    AudioRegistry(const AudioRegistry&) = delete;
    AudioRegistry& operator=(const AudioRegistry&) = delete;

    void Append(AudioRegistryNode<T>& node)
    {
        node.Unlink();
        node.m_Previous = m_Head.m_Previous;
        node.m_Next = &m_Head;
        m_Head.m_Previous->m_Next = &node;
        m_Head.m_Previous = &node;
    }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    bool Contains(const AudioRegistryNode<T>& node) const
    {
        for (const AudioRegistryNode<T>* at = m_Head.m_Next; at != &m_Head; at = at->m_Next)
            if (at == &node)
                return true;
        return false;
    }
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->Unlink();
    }
    // `visit(T*)` for each member, oldest first.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (AudioRegistryNode<T>* at = m_Head.m_Next; at != &m_Head;)
        {
            AudioRegistryNode<T>* next = at->m_Next;
            visit(at->m_Owner);
            at = next;
        }
    }

private:
    AudioRegistryNode<T> m_Head{nullptr};
};
