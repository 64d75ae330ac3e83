#pragma once
// Flags of a whole transfer (the transfer flags word) and of single fields
// (the field flags that type-tree nodes carry).

#include <cstdint>

enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // References are stored as (m_FileID, m_PathID) and converted through the
    // persistent manager; without it the stream holds the instance ID itself.
    kReadWriteFromSerializedFile = 0x1,
    // Type-tree transfer: nodes whose field flags carry kNoTypeTreeIndexFlag get no index.
    kIgnoreFlaggedTypeTreeIndices = 0x20,
    kLoadFromSerializedFile = 0x100,
    // The serialized file's metadata is big-endian; on the binary transfers and
    // blobs it selects the swapped byte order for every stored number.
    kSerializedFileIsBigEndian = 0x200,
    // Copies and clones: a component leaves out its game object, a transform its hierarchy.
    kCloneTransferFlag = 0x4000,
    kThreadedLoadingFlag = 0x800000,
    kBuiltinResourceFileFlag = 0x1000000,
};

enum TransferFieldFlags : int32_t
{
    kNoFieldFlags = 0,
    // The reference pair of a PPtr and the characters of a string.
    kInternalFieldFlag = 0x1,
    // A strong reference: the collector of reachable objects follows it.
    kStrongPPtrFieldFlag = 0x40,
    kNoTypeTreeIndexFlag = 0x1000,
    // The stream is aligned to 4 bytes after this field.
    kAlignBytesFlag = 0x4000,
    // Some child of this node carries kAlignBytesFlag.
    kAnyChildUsesAlignBytesFlag = 0x8000,
};
