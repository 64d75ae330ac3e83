#pragma once
// The stored form of an avatar constant ("m_Avatar", type "AvatarConstant", version 3): its
// fields in order, links as their targets inline. Reading allocates every record and array from
// the given allocator and refuses a stream whose counts its bytes cannot back, or whose shared
// counts differ; the caller then drops what was read.

namespace stridon
{
struct AvatarConstant;
namespace memory
{
class Allocator;
}
}  // namespace stridon

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

bool ReadAvatarConstant(stridon::AvatarConstant& constant, BinaryReadTransfer& transfer,
                        stridon::memory::Allocator& allocator);
void WriteAvatarConstant(stridon::AvatarConstant& constant, BinaryWriteTransfer& transfer);
void DescribeAvatarConstant(stridon::AvatarConstant& constant, TypeTreeTransfer& transfer);
