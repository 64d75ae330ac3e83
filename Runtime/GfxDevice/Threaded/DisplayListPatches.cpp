#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"

#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
SheetOwnerLookup g_Lookup;

const Tintforge::PropertySheet* SheetOf(const DisplayListPatch& patch)
{
    if (patch.ownerID == 0 || g_Lookup.sheetOf == nullptr)
        return nullptr;
    return g_Lookup.sheetOf(patch.ownerID);
}

float CurrentFloat(const DisplayListPatch& patch)
{
    int source = 0;
    return Tintforge::PropertySheet::FindFloat(SheetOf(patch), FastPropertyName(patch.property), source);
}

Vector4f CurrentVector(const DisplayListPatch& patch)
{
    int source = 0;
    return Tintforge::PropertySheet::FindVector(SheetOf(patch), FastPropertyName(patch.property), source);
}

void Store(uint8_t* bytes, uint32_t size, uint32_t destination, const void* value, uint32_t length)
{
    if (destination <= size && length <= size - destination)
        memcpy(bytes + destination, value, length);
}
}

void DisplayListPatches::Clear()
{
    floats.clear();
    vectors.clear();
}

void SetSheetOwnerLookup(const SheetOwnerLookup& lookup)
{
    g_Lookup = lookup;
}

const SheetOwnerLookup& GetSheetOwnerLookup()
{
    return g_Lookup;
}

void WritePatchValues(CommandRingBuffer& stream, const DisplayListPatches& patches)
{
    for (const DisplayListPatch& patch : patches.floats)
        gfxstream::Write(stream, CurrentFloat(patch));
    for (const DisplayListPatch& patch : patches.vectors)
    {
        const Vector4f value = CurrentVector(patch);
        gfxstream::WriteBytesAligned(stream, value.GetPtr(), 16);
    }
}

void ApplyPatchValues(uint8_t* bytes, uint32_t size, const DisplayListPatches& patches)
{
    for (const DisplayListPatch& patch : patches.floats)
    {
        const float value = CurrentFloat(patch);
        Store(bytes, size, patch.destination, &value, 4);
    }
    for (const DisplayListPatch& patch : patches.vectors)
    {
        const Vector4f value = CurrentVector(patch);
        Store(bytes, size, patch.destination, value.GetPtr(), 16);
    }
}

void ReadPatchValues(CommandRingBuffer& stream, uint8_t* bytes, uint32_t size, const DisplayListPatches& patches)
{
    for (const DisplayListPatch& patch : patches.floats)
    {
        const float value = gfxstream::Read<float>(stream);
        Store(bytes, size, patch.destination, &value, 4);
    }
    for (const DisplayListPatch& patch : patches.vectors)
    {
        const void* value = stream.ReadValue(16, 4);
        if (value != nullptr)
            Store(bytes, size, patch.destination, value, 16);
    }
}
