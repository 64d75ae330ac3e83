#include "Runtime/Core/IndexFreeList.h"

IndexFreeList::IndexFreeList() : m_Links(1, 2), m_Head(1)
{
}

uint32_t IndexFreeList::Allocate()
{
    if (m_Head == m_Links.size())
        m_Links.push_back(m_Head + 1);
    uint32_t id = m_Head;
    m_Head = m_Links[id];
    return id;
}

void IndexFreeList::Free(uint32_t id)
{
    // ID 0 is never handed out; an ID past the array cannot have been.
    if (id == 0 || id >= m_Links.size())
        return;
    m_Links[id] = m_Head;
    m_Head = id;
}
