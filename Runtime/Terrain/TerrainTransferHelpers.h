/*
 * Lets a single templated function describe a record for each transfer kind by settling the
 * differences at compile time. Node names and meta flags reach just the type tree, field flags are
 * pushed just for the remap, and the binary kinds see the bare values in call order. Larger
 * records nest the smaller helpers: a box opens its node, then transfers two vectors that open
 * their own. Each Begin needs its matching End, and the order of the Transfer calls is the stored
 * layout, so moving a field changes the stored form.
 */
#pragma once
// Pieces of the terrain's stored form shared by its four transfer kinds (type
// tree, binary read, binary write, reference remap): one transfer function
// per record serves them all, and these helpers do what differs by kind.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace terraintransfer
{
constexpr int32_t kVectorNodeFlag = 0x200000;
constexpr int32_t kDatabaseFieldFlag = 1;
constexpr size_t kStoredPPtrSize = 8;

// Tested with if constexpr, so a branch may call methods that only that kind's class has; for the
// other kinds the branch is not instantiated.
template <class TransferFunction>
constexpr bool kIsTypeTree = std::is_same_v<TransferFunction, TypeTreeTransfer>;
template <class TransferFunction>
constexpr bool kIsRemap = std::is_same_v<TransferFunction, RemapPPtrTransfer>;

// For kinds other than the type tree the body is empty, so a node adds nothing to binary data.
template <class TransferFunction>
void BeginNode(TransferFunction& transfer, const char* name, const char* typeName, int32_t flags = kNoFieldFlags)
{
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.BeginTransfer(name, typeName, nullptr, flags);
}

template <class TransferFunction>
void EndNode(TransferFunction& transfer)
{
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.EndTransfer();
}

// A database node: flag 1 in the type tree and around its references.
template <class TransferFunction>
void BeginDatabase(TransferFunction& transfer, const char* name, const char* typeName)
{
    BeginNode(transfer, name, typeName, kDatabaseFieldFlag);
    // A remap opens no nodes, so here the flag is pushed as state that stays in force until
    // EndDatabase pops it.
    if constexpr (kIsRemap<TransferFunction>)
        transfer.PushFieldFlags(kDatabaseFieldFlag);
}

template <class TransferFunction>
void EndDatabase(TransferFunction& transfer)
{
    // Undoes BeginDatabase in reverse order. Leaving it out would keep the flag in force for
    // whatever is remapped next.
    if constexpr (kIsRemap<TransferFunction>)
        transfer.PopFieldFlags();
    EndNode(transfer);
}

template <class TransferFunction>
void MarkVectorNode(TransferFunction& transfer)
{
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.AddActiveMetaFlags(kVectorNodeFlag);
}

// The bare fields, for a caller that has already opened the node, as TransferVector3 does.
template <class TransferFunction>
void TransferVector3Fields(TransferFunction& transfer, Vector3f& value)
{
    MarkVectorNode(transfer);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
}

template <class TransferFunction>
void TransferVector3(TransferFunction& transfer, Vector3f& value, const char* name)
{
    BeginNode(transfer, name, "Vector3f");
    TransferVector3Fields(transfer, value);
    EndNode(transfer);
}

template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, Vector2f& value, const char* name)
{
    BeginNode(transfer, name, "Vector2f");
    MarkVectorNode(transfer);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    EndNode(transfer);
}

template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBA& value, const char* name)
{
    BeginNode(transfer, name, "ColorRGBA");
    MarkVectorNode(transfer);
    transfer.Transfer(value.r, "r", kInternalFieldFlag);
    transfer.Transfer(value.g, "g", kInternalFieldFlag);
    transfer.Transfer(value.b, "b", kInternalFieldFlag);
    transfer.Transfer(value.a, "a", kInternalFieldFlag);
    EndNode(transfer);
}

// Four bytes as one 32-bit value, red lowest.
template <class TransferFunction>
void TransferPackedColor(TransferFunction& transfer, ColorRGBA32& value, const char* name)
{
    // The node has the same type name as the float colour of TransferColor; version 2 and the
    // single rgba field set the two layouts apart.
    BeginNode(transfer, name, "ColorRGBA");
    SetTransferVersion(transfer, 2);
    // A local copy lets the same lines serve both directions: a read overwrites it and the value
    // is rebuilt from it, while a write rebuilds the value from its own bits. Red 255 with the
    // other bytes 0 packs to 255.
    uint32_t packed = value.AsUInt32();
    transfer.Transfer(packed, "rgba", kInternalFieldFlag);
    value = ColorRGBA32::FromUInt32(packed);
    EndNode(transfer);
}

template <class TransferFunction>
void TransferAABB(TransferFunction& transfer, AABB& box, const char* name)
{
    BeginNode(transfer, name, "AABB");
    TransferVector3(transfer, box.center, "m_Center");
    TransferVector3(transfer, box.extents, "m_Extent");
    EndNode(transfer);
}

template <class TransferFunction, class T>
void TransferReference(TransferFunction& transfer, PPtr<T>& reference, const char* name, const char* typeName)
{
    // The transfer works on the instance ID, so the ID is copied out, possibly replaced by a read
    // or remap, and then stored back into the reference.
    int32_t instanceID = reference.GetInstanceID();
    transfer.TransferPPtr(instanceID, name, typeName);
    reference.SetInstanceID(instanceID);
}

// A vector of plain values, aligned afterwards when asked.
template <class TransferFunction, class T>
void TransferValues(TransferFunction& transfer, std::vector<T>& values, const char* name, bool align)
{
    // Plain values hold no references, so a remap has nothing to visit here.
    if constexpr (!kIsRemap<TransferFunction>)
        transfer.TransferVectorOfValues(values, name);
    // Narrow elements can end off a boundary. Reading and writing must pass the same align value,
    // or the fields that follow would shift.
    if (align)
        transfer.Align();
}

template <class TransferFunction, class T>
void TransferReferences(TransferFunction& transfer, std::vector<PPtr<T>>& references, const char* name,
                        const char* typeName)
{
    TransferRecordVector(transfer, references, name, typeName, kStoredPPtrSize,
                         [](TransferFunction& elementTransfer, PPtr<T>& reference)
                         {
                             int32_t instanceID = reference.GetInstanceID();
                             // The type tree gets just the fields of a reference, its name and
                             // type name having gone to TransferRecordVector; the other kinds
                             // transfer the ID itself.
                             if constexpr (kIsTypeTree<TransferFunction>)
                                 elementTransfer.TransferPPtrFields(instanceID);
                             else
                                 elementTransfer.TransferPPtr(instanceID);
                             reference.SetInstanceID(instanceID);
                         });
}
}  // namespace terraintransfer
