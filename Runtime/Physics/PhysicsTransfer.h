#pragma once
// The vector and quaternion fields of the physics classes in the four
// transfer kinds: a "Vector3f" of "x", "y", "z" floats, a "Quaternionf" of
// "x", "y", "z", "w". The remap kind has nothing to do for them.

#include <cstdint>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/TransferFlags.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapPPtrTransfer;
class TypeTreeTransfer;

void TransferVector3(BinaryReadTransfer& transfer, Vector3f& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
void TransferVector3(BinaryWriteTransfer& transfer, Vector3f& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
void TransferVector3(TypeTreeTransfer& transfer, Vector3f& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
inline void TransferVector3(RemapPPtrTransfer&, Vector3f&, const char*, int32_t = kNoFieldFlags) {}

void TransferQuaternion(BinaryReadTransfer& transfer, Quaternionf& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
void TransferQuaternion(BinaryWriteTransfer& transfer, Quaternionf& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
void TransferQuaternion(TypeTreeTransfer& transfer, Quaternionf& value, const char* name, int32_t fieldFlags = kNoFieldFlags);
inline void TransferQuaternion(RemapPPtrTransfer&, Quaternionf&, const char*, int32_t = kNoFieldFlags) {}

// The type tree's version of the node being described; other kinds ignore it.
void SetTransferVersion(TypeTreeTransfer& transfer, int32_t version);
template <class TransferFunction>
void SetTransferVersion(TransferFunction&, int32_t) {}

// A named struct node of the type tree around the fields that follow, up to
// EndStructTransfer; other kinds move only the fields.
void BeginStructTransfer(TypeTreeTransfer& transfer, const char* name, const char* typeName, const void* data,
                         int32_t fieldFlags = kNoFieldFlags);
void EndStructTransfer(TypeTreeTransfer& transfer);
template <class TransferFunction>
void BeginStructTransfer(TransferFunction&, const char*, const char*, const void*, int32_t = kNoFieldFlags)
{
}
template <class TransferFunction>
void EndStructTransfer(TransferFunction&)
{
}
