/*
 * Builds an object's schema while its transfer function runs: each Begin moves m_ActiveNode down
 * to a new node, each End moves it back to the father and adds the closed node's size there. Begin
 * and End must pair, since the active node decides where the next field goes and which node the
 * setters change. With no node open, the setters and EndTransfer do nothing. The string, vector
 * and reference helpers are fixed sequences of these calls.
 */
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* object, int32_t objectSize)
    : TransferBase(flags), m_Root(root), m_Object(static_cast<const uint8_t*>(object)), m_ObjectSize(objectSize)
{
    m_Root = TypeTree();
}

void TypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, const void* data, int32_t fieldFlags)
{
    TypeTree* node = nullptr;
    if (m_ActiveNode != nullptr)
    {
        node = &m_ActiveNode->AddChild();
        // A child inherits its father's flags, so a flag on a container reaches the fields opened
        // below it. The any-child-aligns bit is masked out because it records what a node's own
        // children did; a field opened after an Align would otherwise carry it.
        node->m_MetaFlag = (m_ActiveNode->m_MetaFlag | fieldFlags) & ~kAnyChildUsesAlignBytesFlag;
    }
    else
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = fieldFlags;
    }
    node->m_Type = typeName;
    node->m_Name = name;
    // Starts at 0 so that closing children can add to it; a leaf has to set its own size before it
    // is closed.
    node->m_ByteSize = 0;

    // Indices follow the order in which nodes open, father before child. A node left out here
    // takes no number, so the next one continues without a gap.
    if ((node->m_MetaFlag & kNoTypeTreeIndexFlag) && HasFlag(kIgnoreFlaggedTypeTreeIndices))
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;

    m_ActiveNode = node;

    if (m_Object != nullptr && data != nullptr)
    {
        const uint8_t* field = static_cast<const uint8_t*>(data);
        // A field 24 bytes into the object gets offset 24. An address outside it, such as the
        // local element of TransferStringVector, sets no offset.
        if (field >= m_Object && field < m_Object + m_ObjectSize)
            node->m_ByteOffset = static_cast<int32_t>(field - m_Object);
    }
    node->m_DirectPtr = data;
}

void TypeTreeTransfer::EndTransfer()
{
    if (m_ActiveNode == nullptr)
        return;
    TypeTree* closed = m_ActiveNode;
    TypeTree* father = closed->m_Father;
    m_ActiveNode = father;
    if (father == nullptr)
        return;
    // A size of -1 passes from child to father. Two 4-byte children, as in TransferPPtrFields,
    // make the father 8; padding asked for by Align is not counted.
    if (father->m_ByteSize == -1 || closed->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += closed->m_ByteSize;
    if (closed->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        father->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, const void* sizeField,
                                          int32_t fieldFlags)
{
    BeginTransfer(name, typeName, nullptr, fieldFlags);
    m_ActiveNode->m_IsArray = 1;
    BeginTransfer("size", "int", sizeField, kNoFieldFlags);
    m_ActiveNode->m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeTransfer::EndArrayTransfer()
{
    if (m_ActiveNode == nullptr)
        return;
    // Replaces the sum of the count and one sample element, which says nothing about the length of
    // the real array.
    m_ActiveNode->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::SetVersion(int32_t version)
{
    if (m_ActiveNode != nullptr)
        m_ActiveNode->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    if (m_ActiveNode == nullptr || m_ActiveNode->m_Children.empty())
        return;
    // The mark goes to the last child, so Align must follow that field's EndTransfer while the
    // father is still open.
    m_ActiveNode->m_Children.back()->m_MetaFlag |= kAlignBytesFlag;
    m_ActiveNode->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::SetActiveByteSize(int32_t byteSize)
{
    if (m_ActiveNode != nullptr)
        m_ActiveNode->m_ByteSize = byteSize;
}

void TypeTreeTransfer::AddActiveMetaFlags(int32_t fieldFlags)
{
    if (m_ActiveNode != nullptr)
        m_ActiveNode->m_MetaFlag |= fieldFlags;
}

void TypeTreeTransfer::TransferString(const std::string& text, const char* name, int32_t fieldFlags)
{
    TransferStringField(&text, name, fieldFlags);
}

void TypeTreeTransfer::TransferString(const SharedNameString& text, const char* name, int32_t fieldFlags)
{
    TransferStringField(&text, name, fieldFlags);
}

void TypeTreeTransfer::TransferStringField(const void* field, const char* name, int32_t fieldFlags)
{
    BeginTransfer(name, "string", field, fieldFlags);
    BeginArrayTransfer("Array", "Array", nullptr, kInternalFieldFlag);
    BeginTransfer("data", "char", nullptr, kNoFieldFlags);
    SetActiveByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    // The string node is still open, so the mark lands on its "Array" child. An Align after
    // TransferString marks the string node itself.
    Align();
    EndTransfer();
}

void TypeTreeTransfer::TransferStringVector(const std::vector<std::string>& strings, const char* name,
                                            int32_t fieldFlags)
{
    BeginTransfer(name, "vector", &strings, fieldFlags);
    BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    std::string element;
    TransferString(element, "data");
    EndArrayTransfer();
    EndTransfer();
}

void TypeTreeTransfer::TransferTypelessData(const char* name, int32_t fieldFlags)
{
    BeginArrayTransfer(name, "TypelessData", nullptr, fieldFlags);
    BeginTransfer("data", "UInt8", nullptr, fieldFlags);
    SetActiveByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    Align();
}

void TypeTreeTransfer::TransferPPtr(const int32_t& instanceID, const char* name, const char* typeName,
                                    int32_t fieldFlags)
{
    BeginTransfer(name, typeName, &instanceID, fieldFlags);
    TransferPPtrFields(instanceID);
    EndTransfer();
}

void TypeTreeTransfer::TransferPPtrFields(const int32_t& instanceID)
{
    BeginTransfer("m_FileID", "int", &instanceID, kInternalFieldFlag);
    SetActiveByteSize(4);
    EndTransfer();
    // The path ID has no field of its own in the object.
    BeginTransfer("m_PathID", "int", nullptr, kInternalFieldFlag);
    SetActiveByteSize(4);
    EndTransfer();
}
