#pragma once
// A type tree: the schema of an object's stream. Each node names one field,
// its type, its size in the stream (-1 when variable), its field flags and the
// version of its layout. Nodes own their children.

#include <cstdint>
#include <string>
#include <vector>

class TypeTree
{
public:
    TypeTree() = default;
    ~TypeTree();
    TypeTree(const TypeTree& other) { *this = other; }
    // Copies the schema (children recursively); m_ByteOffset and m_DirectPtr keep their values.
    TypeTree& operator=(const TypeTree& other);

    // Same size, name, type, version, align flag and children; other fields are ignored.
    bool operator==(const TypeTree& other) const;
    bool operator!=(const TypeTree& other) const { return !(*this == other); }

    // Appends a default node as the last child.
    TypeTree& AddChild();
    void RemoveAllChildren();

    std::vector<TypeTree*> m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    int32_t m_MetaFlag = 0;
    // Offset of the field inside the described object; -1 when it lies elsewhere.
    int32_t m_ByteOffset = -1;
    // The field's address while the tree is generated; not part of the schema.
    const void* m_DirectPtr = nullptr;
};

// Field names separated by '.', each matched exactly against the children in order.
const TypeTree* FindTypeTreeByPath(const TypeTree& root, const std::string& path);
