#pragma once
// Values of a display list that come from shader properties. A patch keeps the
// property and the owner of the sheet it was read from, never the value's
// address, so a list called after its material died or its sheet was rebuilt
// reads no freed memory: the sheet is found again at every call, and an owner
// that is gone gives the value the property has without a sheet.

#include <cstdint>
#include <vector>

class CommandRingBuffer;

namespace Tintforge
{
class PropertySheet;
class PropertySheetOwner;
}

struct DisplayListPatch
{
    int32_t property = -1;
    int32_t ownerID = 0; // 0: no owner (global, built-in or default values only)
    uint32_t destination = 0; // byte offset in the list's bytes
};

// A program's texture binding record (a TexturePropertyRecord in its 88-byte slot) at the destination.
struct DisplayListTexturePatch
{
    enum
    {
        kTexture = 1, // the head: texture, unit, bias and flags
        kMatrix = 2,  // the 64-byte texture matrix
    };

    int32_t property = -1;
    int32_t matrixProperty = -1; // -1: the environment's own
    int32_t dimension = 0;
    int32_t ownerID = 0;
    uint32_t destination = 0;
    uint32_t flags = 0;
};

struct DisplayListPatches
{
    std::vector<DisplayListPatch> floats;   // 4 bytes each
    std::vector<DisplayListPatch> vectors;  // 16 bytes each
    std::vector<DisplayListPatch> matrices; // 64 bytes each; a property of fewer than 16 floats gives the identity
    std::vector<DisplayListPatch> values8;  // 8 bytes each (buffer handles)
    std::vector<DisplayListTexturePatch> textures;

    bool IsEmpty() const
    {
        return floats.empty() && vectors.empty() && matrices.empty() && values8.empty() && textures.empty();
    }
    void Clear();
};

// How a sheet's owner is named and found again; set by the layer that owns materials.
// Without it a value read from an owned sheet is kept as recorded.
struct SheetOwnerLookup
{
    int32_t (*idOf)(const Tintforge::PropertySheetOwner* owner) = nullptr; // 0 when it has none
    const Tintforge::PropertySheet* (*sheetOf)(int32_t ownerID) = nullptr; // null when gone
};
void SetSheetOwnerLookup(const SheetOwnerLookup& lookup);
const SheetOwnerLookup& GetSheetOwnerLookup();

// Client thread: the current values as stream items: floats, vectors, matrices, textures (the
// 24-byte head at 8-byte alignment, then the matrix, as their flags say), 8-byte values.
void WritePatchValues(CommandRingBuffer& stream, const DisplayListPatches& patches);
// Client thread: the current values straight into the bytes (non-threaded calls).
void ApplyPatchValues(uint8_t* bytes, uint32_t size, const DisplayListPatches& patches);
// Render thread: the items WritePatchValues wrote, into the bytes.
void ReadPatchValues(CommandRingBuffer& stream, uint8_t* bytes, uint32_t size, const DisplayListPatches& patches);
