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

struct DisplayListPatches
{
    std::vector<DisplayListPatch> floats;  // 4 bytes each
    std::vector<DisplayListPatch> vectors; // 16 bytes each

    bool IsEmpty() const { return floats.empty() && vectors.empty(); }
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

// Client thread: the current values, in patch order (floats, then vectors), as stream items.
void WritePatchValues(CommandRingBuffer& stream, const DisplayListPatches& patches);
// Client thread: the current values straight into the bytes (non-threaded calls).
void ApplyPatchValues(uint8_t* bytes, uint32_t size, const DisplayListPatches& patches);
// Render thread: the items WritePatchValues wrote, into the bytes.
void ReadPatchValues(CommandRingBuffer& stream, uint8_t* bytes, uint32_t size, const DisplayListPatches& patches);
