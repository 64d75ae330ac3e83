#pragma once
// What every transfer kind starts with: the transfer flags word and a user-data pointer.

#include <cstdint>

#include "Runtime/Serialize/TransferFlags.h"

class TransferBase
{
public:
    explicit TransferBase(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    // References are file-relative pairs rather than instance IDs.
    bool IsFileRelative() const { return HasFlag(kReadWriteFromSerializedFile); }
    bool IsClone() const { return HasFlag(kCloneTransferFlag); }
    bool IsThreadedLoading() const { return HasFlag(kThreadedLoadingFlag); }
    // Numbers are stored byte-swapped: big-endian on this little-endian system.
    bool SwapsEndianess() const { return HasFlag(kSerializedFileIsBigEndian); }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

protected:
    uint32_t m_Flags;
    void* m_UserData = nullptr;
};
