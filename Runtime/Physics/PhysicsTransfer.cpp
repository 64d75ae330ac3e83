/*
 * Moves vectors and quaternions through the serializer, with one overload per transfer kind. The
 * reading and writing overloads handle the bare floats in the same order and ignore name and
 * flags, while the type tree overloads describe a named node with one child per component. The
 * version and struct functions forward to the type tree.
 */
#include "Runtime/Physics/PhysicsTransfer.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physicstransfer_detail
{
const char* const kComponentNames[] = {"x", "y", "z", "w"};

// Reads count floats laid out one after another from values and labels them from kComponentNames,
// so count must not exceed 4. A count of 3 yields the children x, y and z.
void DescribeFloats(TypeTreeTransfer& transfer, const char* name, const char* typeName, const float* values,
                    int count, int32_t fieldFlags)
{
    transfer.BeginTransfer(name, typeName, values, fieldFlags);
    for (int i = 0; i < count; ++i)
        transfer.Transfer(values[i], kComponentNames[i]);
    transfer.EndTransfer();
}
}

using namespace physicstransfer_detail;

// Field by field: indexing from the first member is beyond what the optimiser can follow.
void TransferVector3(BinaryReadTransfer& transfer, Vector3f& value, const char*, int32_t)
{
    transfer.Transfer(value.x);
    transfer.Transfer(value.y);
    transfer.Transfer(value.z);
}

void TransferVector3(BinaryWriteTransfer& transfer, Vector3f& value, const char*, int32_t)
{
    transfer.Transfer(value.x);
    transfer.Transfer(value.y);
    transfer.Transfer(value.z);
}

void TransferVector3(TypeTreeTransfer& transfer, Vector3f& value, const char* name, int32_t fieldFlags)
{
    DescribeFloats(transfer, name, "Vector3f", value.GetPtr(), 3, fieldFlags);
}

void TransferQuaternion(BinaryReadTransfer& transfer, Quaternionf& value, const char*, int32_t)
{
    transfer.Transfer(value.x);
    transfer.Transfer(value.y);
    transfer.Transfer(value.z);
    transfer.Transfer(value.w);
}

// w goes last, as in the read overload; the two orders must change together or stored rotations
// load scrambled.
void TransferQuaternion(BinaryWriteTransfer& transfer, Quaternionf& value, const char*, int32_t)
{
    transfer.Transfer(value.x);
    transfer.Transfer(value.y);
    transfer.Transfer(value.z);
    transfer.Transfer(value.w);
}

void TransferQuaternion(TypeTreeTransfer& transfer, Quaternionf& value, const char* name, int32_t fieldFlags)
{
    DescribeFloats(transfer, name, "Quaternionf", value.GetPtr(), 4, fieldFlags);
}

void SetTransferVersion(TypeTreeTransfer& transfer, int32_t version)
{
    transfer.SetVersion(version);
}

// The node stays open until EndStructTransfer, so the calls must pair up. Being no template, this
// overload wins over the header's empty one for a TypeTreeTransfer.
void BeginStructTransfer(TypeTreeTransfer& transfer, const char* name, const char* typeName, const void* data,
                         int32_t fieldFlags)
{
    transfer.BeginTransfer(name, typeName, data, fieldFlags);
}

void EndStructTransfer(TypeTreeTransfer& transfer)
{
    transfer.EndTransfer();
}
