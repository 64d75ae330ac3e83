#pragma once
// Shader properties, uniforms and global shader values are addressed by an
// integer, never by name. Names the graphics device feeds itself get fixed IDs
// tagged with their built-in group (top two bits) and their slot; every other
// name gets the next plain ID on first use.

#include <cstdint>

struct FastPropertyName
{
    enum : uint32_t
    {
        kBuiltinVectorTag = 0x40000000u,
        kBuiltinMatrixTag = 0x80000000u,
        kBuiltinTextureTag = 0xC0000000u,
        kTagMask = 0xC0000000u,
        kIndexMask = 0x3FFFFFFFu,
    };

    int32_t index = -1; // -1: no property

    FastPropertyName() = default;
    explicit FastPropertyName(int32_t id) : index(id) {}

    bool IsValid() const { return index != -1; }
    // Any tag: not -1 and, unsigned, above 0x3FFFFFFF.
    bool IsBuiltin() const { return index != -1 && uint32_t(index) > kIndexMask; }
    bool IsBuiltinVector() const { return IsBuiltin() && (uint32_t(index) & kTagMask) == kBuiltinVectorTag; }
    bool IsBuiltinMatrix() const { return IsBuiltin() && (uint32_t(index) & kTagMask) == kBuiltinMatrixTag; }
    bool IsBuiltinTexture() const { return IsBuiltin() && (uint32_t(index) & kTagMask) == kBuiltinTextureTag; }
    int BuiltinIndex() const { return int(uint32_t(index) & kIndexMask); }

    // "<noninit>" for -1 and for IDs never handed out.
    const char* GetName() const;

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

namespace Tintforge
{
// Registers the name on first use; never fails. Safe from several threads.
FastPropertyName GetPropertyID(const char* name);
// CRC-32 of the name's bytes, masked to 28 bits.
uint32_t GetPropertyNameHash(const char* name);
// The ID of the last registered name (in name order) with that hash, -1 when none.
FastPropertyName FindPropertyIDByHash(uint32_t hash);
// Frees the registry; plain IDs handed out later continue the old sequence.
void CleanupPropertyNames();
}
