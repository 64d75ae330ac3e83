#pragma once
// "Vector2f" fields of the 2D physics classes in every transfer kind: a
// record of "x" and "y" floats carrying the meta flag 0x200000.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Settings/TransferRecord.h"

constexpr int32_t kVector2f2DFieldFlags = 0x200000;

template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, Vector2f& value, const char* name)
{
    BeginTransferRecord(transfer, name, "Vector2f", &value, kVector2f2DFieldFlags);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    EndTransferRecord(transfer);
}

#include <vector>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapPPtrTransfer;
class TypeTreeTransfer;

// A "vector" of "Vector2f": a 32-bit count and the points. Reading checks the
// count against the bytes that remain, or takes the points from the file's
// resource image when one is active.
void TransferVector2Array(BinaryReadTransfer& transfer, std::vector<Vector2f>& points, const char* name);
void TransferVector2Array(BinaryWriteTransfer& transfer, std::vector<Vector2f>& points, const char* name);
void TransferVector2Array(TypeTreeTransfer& transfer, std::vector<Vector2f>& points, const char* name);
inline void TransferVector2Array(RemapPPtrTransfer&, std::vector<Vector2f>&, const char*) {}
