#pragma once
// The audio manager's registries of sources: intrusive circular lists with a sentinel, so adding,
// moving and removing a member never allocates. A member embeds one node per registry it can be
// in. Appending a node unlinks it from wherever it was; unlinking an unlinked node does nothing.
// Visits run from the oldest member to the newest and may move or unlink the node they are at.

#include "Runtime/Core/IntrusiveList.h"

template <class T>
class AudioRegistryNode : public IntrusiveListLink<AudioRegistryNode<T>>
{
public:
    explicit AudioRegistryNode(T* owner = nullptr) : m_Owner(owner) {}

    T* GetOwner() const { return m_Owner; }

private:
    T* m_Owner;
};

template <class T>
class AudioRegistry : public IntrusiveList<AudioRegistryNode<T>>
{
public:
    bool Contains(const AudioRegistryNode<T>& node) const
    {
        for (const AudioRegistryNode<T>* at = this->First(); at != this->End(); at = at->next)
            if (at == &node)
                return true;
        return false;
    }
    // `visit(T*)` for each member, oldest first.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (AudioRegistryNode<T>* at = this->First(); at != this->End();)
        {
            AudioRegistryNode<T>* next = at->next;
            visit(at->GetOwner());
            at = next;
        }
    }
};
