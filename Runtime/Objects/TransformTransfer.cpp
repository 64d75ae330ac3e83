// The stored form of Transform in the four transfer kinds.

#include <cstring>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace transform_transfer_detail
{
constexpr int32_t kStructFieldFlags = 0x800;
constexpr int32_t kVectorNodeMetaFlag = 0x200000;
constexpr int32_t kChildrenFieldFlags = 0x10041;
constexpr int32_t kFatherFieldFlags = 0x10001;
// m_FileID and m_PathID of one stored reference.
constexpr size_t kStoredReferenceSize = 8;

const char* TransformPPtrTypeName()
{
    static const char* const name = "PPtr<Transform>";
    return name;
}

// Sends bare values with no count, so position alone tells them apart: the number given here has
// to match what TransferRead takes back.
template <class Value, class Writer>
void WriteFloats(Writer& transfer, const Value& value, int count)
{
    for (int i = 0; i < count; ++i)
        transfer.Transfer(value[i]);
}

void DescribeStruct(TypeTreeTransfer& transfer, const char* name, const char* typeName, const float* fields,
                    const char* const* fieldNames, int count)
{
    transfer.BeginTransfer(name, typeName, fields, kStructFieldFlags);
    transfer.AddActiveMetaFlags(kVectorNodeMetaFlag);
    for (int i = 0; i < count; ++i)
        transfer.Transfer(fields[i], fieldNames[i]);
    transfer.EndTransfer();
}
}

using namespace transform_transfer_detail;

// The order of these calls is the stored layout: Component data, rotation, position, scale, then
// child count, children and father. TransferRead and DescribeTransformFields repeat it and must
// change together with it.
void Transform::TransferWrite(BinaryWriteTransfer& transfer)
{
    Component::Transfer(transfer);
    WriteFloats(transfer, m_LocalRotation, 4);
    WriteFloats(transfer, m_LocalPosition, 3);
    WriteFloats(transfer, m_LocalScale, 3);
    // A clone carries no hierarchy links. TransferRead makes the same test; if the two differed,
    // the reader would look for links that were not written.
    if (transfer.IsClone())
        return;
    transfer.WriteArraySize(static_cast<int32_t>(m_Children.size()));
    for (const LazyPtr<Transform>& child : m_Children)
        transfer.TransferPPtr(child.GetInstanceID(), "data", TransformPPtrTypeName());
    transfer.TransferPPtr(m_Father.GetInstanceID(), "m_Father", TransformPPtrTypeName(), kFatherFieldFlags);
}

void Transform::TransferRead(BinaryReadTransfer& transfer)
{
    Component::Transfer(transfer);
    // Each component by name: reading through operator[] writes past the member it starts at,
    // which g++ reports as an overflow once the read is inlined.
    for (float* component : {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                             &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                             &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z})
        transfer.Transfer(*component);
    // The scale has just been overwritten, so a scale kind worked out from the old values no
    // longer holds.
    MarkScaleKindDirty();
    if (!transfer.IsClone())
        ReadHierarchyLinks(transfer);
}

void Transform::ReadHierarchyLinks(BinaryReadTransfer& transfer)
{
    // Whatever was established about the old links is dropped together with them. The clear also
    // makes a null or empty image array end as an empty child list.
    m_Children.clear();
    m_LinkCheck = kLinksUnchecked;
    m_FatherChainSound = false;
    if (transfer.GetCachedReader().HasActiveResourceImage())
    {
        int32_t count = 0;
        const uint8_t* pairs = transfer.ReadResourceImageArray(kStoredReferenceSize, count);
        if (pairs != nullptr && count > 0)
        {
            m_Children.resize(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
            {
                int32_t fileID, pathID;
                // Copied by memcpy because the packed bytes need not be aligned for int32_t. For i
                // = 2 the file ID is at bytes 16 to 19 and the path ID at 20 to 23.
                std::memcpy(&fileID, pairs + i * kStoredReferenceSize, sizeof fileID);
                std::memcpy(&pathID, pairs + i * kStoredReferenceSize + 4, sizeof pathID);
                // Only file-relative data needs both halves translated; otherwise the first half
                // already is the instance ID and the second is ignored.
                int32_t instanceID = transfer.IsFileRelative() ? LocalFileReferenceToInstanceID(fileID, pathID) : fileID;
                m_Children[static_cast<size_t>(i)].SetInstanceID(instanceID);
            }
        }
    }
    else
    {
        // Stored data may come from downloaded bundles: the count is checked against the
        // bytes that remain before the list is sized.
        int32_t count = 0;
        transfer.ReadArraySize(count, kStoredReferenceSize);
        m_Children.resize(static_cast<size_t>(count));
        for (LazyPtr<Transform>& child : m_Children)
        {
            int32_t instanceID = 0;
            transfer.TransferPPtr(instanceID, "data", TransformPPtrTypeName());
            child.SetInstanceID(instanceID);
        }
    }
    // Read from the transfer in both branches, after the children, because TransferWrite puts it
    // there.
    int32_t fatherID = 0;
    transfer.TransferPPtr(fatherID, "m_Father", TransformPPtrTypeName(), kFatherFieldFlags);
    m_Father.SetInstanceID(fatherID);
    // The cached matrix was built from the former father and local values; clearing the flag makes
    // GetLocalToWorldMatrix build it anew.
    m_MatrixValid = 0;
}

// Passes each link through RemapInstanceID, but stores the result only when the transfer is
// reading references; otherwise the links are merely shown to it and stay as they were.
void Transform::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Component::Transfer(transfer);
    if (transfer.IsClone())
        return;
    transfer.PushFieldFlags(kChildrenFieldFlags);
    for (LazyPtr<Transform>& child : m_Children)
    {
        int32_t remapped = transfer.RemapInstanceID(child.GetInstanceID());
        if (transfer.IsReadingPPtrs())
            child.SetInstanceID(remapped);
    }
    // Pairs with the push above and comes before m_Father, which brings its own flags.
    transfer.PopFieldFlags();
    int32_t father = transfer.RemapInstanceID(m_Father.GetInstanceID(), kFatherFieldFlags);
    if (transfer.IsReadingPPtrs())
        m_Father.SetInstanceID(father);
}

void Transform::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Transform", this, kNoFieldFlags);
    DescribeTransformFields(transfer);
    transfer.EndTransfer();
}

void Transform::DescribeTransformFields(TypeTreeTransfer& transfer)
{
    // One table serves both shapes: the Vector3f fields ask for 3 names and so stop before w.
    static const char* const kQuaternionFields[] = {"x", "y", "z", "w"};
    Component::Transfer(transfer);
    DescribeStruct(transfer, "m_LocalRotation", "Quaternionf", m_LocalRotation.GetPtr(), kQuaternionFields, 4);
    DescribeStruct(transfer, "m_LocalPosition", "Vector3f", m_LocalPosition.GetPtr(), kQuaternionFields, 3);
    DescribeStruct(transfer, "m_LocalScale", "Vector3f", m_LocalScale.GetPtr(), kQuaternionFields, 3);
    if (!transfer.IsClone())
    {
        transfer.BeginTransfer("m_Children", "vector", &m_Children, kChildrenFieldFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        // A dummy reference: the tree describes the element type once, however many children
        // exist, even none.
        int32_t instanceID = 0;
        transfer.TransferPPtr(instanceID, "data", TransformPPtrTypeName(), kNoFieldFlags);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        int32_t fatherID = 0;
        transfer.TransferPPtr(fatherID, "m_Father", TransformPPtrTypeName(), kFatherFieldFlags);
    }
}
