/*
 * Implements the tree of field descriptions as nodes that own their children through raw pointers
 * and point back at their father. Nodes are created in AddChild and freed under the same memory
 * label, while assignment and comparison recurse through the children in order.
 */
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Serialize/TransferFlags.h"

TypeTree::~TypeTree()
{
    RemoveAllChildren();
}

void TypeTree::RemoveAllChildren()
{
    for (TypeTree* child : m_Children)
        DeleteObject(child, kMemTypeTree);
    m_Children.clear();
}

TypeTree& TypeTree::AddChild()
{
    TypeTree* child = NewObject<TypeTree>(kMemTypeTree);
    child->m_Father = this;
    m_Children.push_back(child);
    return *child;
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    // Surplus children go first; the rest are overwritten in place. Going from 3 children to 1
    // deletes two and reuses the first.
    while (m_Children.size() > other.m_Children.size())
    {
        DeleteObject(m_Children.back(), kMemTypeTree);
        m_Children.pop_back();
    }
    for (size_t i = 0; i < other.m_Children.size(); ++i)
    {
        TypeTree& child = i < m_Children.size() ? *m_Children[i] : AddChild();
        child = *other.m_Children[i];
        child.m_Father = this;
    }
    // m_Father is not copied, so the node keeps its own place in its tree.
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    return *this;
}

bool TypeTree::operator==(const TypeTree& other) const
{
    if (m_ByteSize != other.m_ByteSize || m_Name != other.m_Name || m_Type != other.m_Type ||
        m_Version != other.m_Version)
        return false;
    // Other flag bits, m_Index and m_IsArray are ignored.
    if ((m_MetaFlag & kAlignBytesFlag) != (other.m_MetaFlag & kAlignBytesFlag))
        return false;
    if (m_Children.size() != other.m_Children.size())
        return false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (!(*m_Children[i] == *other.m_Children[i]))
            return false;
    }
    return true;
}

const TypeTree* FindTypeTreeByPath(const TypeTree& root, const std::string& path)
{
    const TypeTree* current = &root;
    size_t start = 0;
    // Takes one segment per round: "m_Pair.enabled" gives [0, 6), then [7, 14). An empty path is
    // one empty segment, so it does not return the root.
    while (start <= path.size())
    {
        size_t dot = path.find('.', start);
        size_t end = dot == std::string::npos ? path.size() : dot;
        const TypeTree* next = nullptr;
        for (const TypeTree* child : current->m_Children)
        {
            // The length check rejects prefixes; among equal names the first child wins.
            if (child->m_Name.size() == end - start && child->m_Name.compare(0, end - start, path, start, end - start) == 0)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return current;
}
