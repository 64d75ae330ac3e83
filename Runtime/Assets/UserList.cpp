/*
 * Keeps both ends of every link in step while records are added, removed and moved. RemoveIndex
 * repairs only the record it moves; the far side of the removed one is left to the caller, which
 * is why both Clear methods reset it themselves.
 */
#include "Runtime/Assets/UserList.h"

#include <algorithm>

#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"

namespace userlist_detail
{
constexpr int32_t kNodeLink = -1;
}  // namespace userlist_detail

using namespace userlist_detail;

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveIndex(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::AddUser(UserListNode& node)
{
    // Unlinking comes before the size is read, so re-adding a node already in this list still
    // yields the right index.
    node.Clear();
    node.m_List = this;
    node.m_Index = GetSize();
    m_Links.push_back(Link{&node, kNodeLink});
}

void UserList::AddMutualUser(UserList& other)
{
    if (&other == this)
        return;
    // Both sizes are read before either push, since each record stores the position its
    // counterpart is about to take.
    const int32_t here = GetSize();
    const int32_t there = other.GetSize();
    m_Links.push_back(Link{&other, there});
    other.m_Links.push_back(Link{this, here});
}

void UserList::RemoveIndex(int32_t index)
{
    const int32_t last = GetSize() - 1;
    if (index < 0 || index > last)
        return;
    if (index != last)
    {
        const Link moved = m_Links[static_cast<size_t>(last)];
        m_Links[static_cast<size_t>(index)] = moved;
        if (moved.index == kNodeLink)
            static_cast<UserListNode*>(moved.target)->m_Index = index;
        else
            static_cast<UserList*>(moved.target)->m_Links[static_cast<size_t>(moved.index)].index = index;
    }
    m_Links.pop_back();
}

void UserList::Clear()
{
    // The other lists' removals only repair index fields here; the array keeps its size.
    for (const Link& link : m_Links)
    {
        if (link.index == kNodeLink)
        {
            auto* node = static_cast<UserListNode*>(link.target);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
        {
            // The index is read from the live record, since an earlier removal may have changed it
            // when two lists are linked twice.
            static_cast<UserList*>(link.target)->RemoveIndex(link.index);
        }
    }
    std::vector<Link>().swap(m_Links);
}

void UserList::SendMessage(const ComponentMessage& message)
{
    size_t remaining = m_Links.size();
    while (remaining > 0)
    {
        if (Object* owner = m_Links[remaining - 1].target->GetOwner())
        {
            MessageData data;
            SendMessageToComponent(*owner, message, data);
        }
        // Steps down by one, or to the new end if receivers shrank the list further; an emptied
        // list ends the walk.
        remaining = std::min(m_Links.size(), remaining - 1);
    }
}
