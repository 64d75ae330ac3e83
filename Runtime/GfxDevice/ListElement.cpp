/*
 * Links and unlinks nodes without searching the list. Because the list is circular, a linked node
 * has two non-null neighbours, so neither operation needs an end-of-list case.
 */
#include "Runtime/GfxDevice/ListElement.h"

void ListElement::RemoveFromList()
{
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Next = nullptr;
    m_Previous = nullptr;
}

void ListElement::InsertAfter(ListElement& position)
{
    RemoveFromList();
    m_Previous = &position;
    m_Next = position.m_Next;
    // position must already be linked or be a head made by MakeEmptyHead, because its m_Next is
    // dereferenced here.
    position.m_Next->m_Previous = this;
    position.m_Next = this;
}
