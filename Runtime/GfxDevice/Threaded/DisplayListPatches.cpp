/*
 * Looks up the property-driven values of a display list again at each call and puts them into the
 * list's bytes. The Current functions find the owner's sheet through g_Lookup and read the value
 * from it. ApplyPatchValues stores the results directly, while WritePatchValues sends them through
 * the ring buffer for ReadPatchValues to store. The stream items carry no tags, so writer and
 * reader must walk equal patch lists in the same order, with the same sizes and alignments.
 */
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"

#include <cstddef>
#include <cstring>

#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
// Until SetSheetOwnerLookup fills this, both pointers are null and SheetOfOwner finds no sheet for
// any owner.
SheetOwnerLookup g_Lookup;

// The head travels as the record's first 24 bytes; only what lies before the matrix is stored.
constexpr uint32_t kTextureHeadBytes = 24;
// This is also the number of head bytes a store copies. If the matrix starts at 16, for instance,
// the last 8 of the 24 travelling bytes belong to the matrix and must not reach a record whose
// matrix is not patched.
constexpr uint32_t kTextureMatrixOffset = offsetof(TexturePropertyRecord, matrix);
constexpr uint32_t kTextureFlagsOffset = offsetof(TexturePropertyRecord, flags);
static_assert(sizeof(TexturePropertyRecord) >= kTextureHeadBytes && kTextureMatrixOffset <= kTextureHeadBytes,
              "the head holds everything before the matrix");

// Null covers three cases alike: owner 0, no lookup installed, and an owner that is gone. Callers
// pass it on, and the property lookup then works without a sheet.
const Tintforge::PropertySheet* SheetOfOwner(int32_t ownerID)
{
    if (ownerID == 0 || g_Lookup.sheetOf == nullptr)
        return nullptr;
    return g_Lookup.sheetOf(ownerID);
}

float CurrentFloat(const DisplayListPatch& patch)
{
    // The lookup demands this output, but its result is not used here.
    int source = 0;
    return Tintforge::PropertySheet::FindFloat(SheetOfOwner(patch.ownerID), FastPropertyName(patch.property), source);
}

Vector4f CurrentVector(const DisplayListPatch& patch)
{
    int source = 0;
    return Tintforge::PropertySheet::FindVector(SheetOfOwner(patch.ownerID), FastPropertyName(patch.property), source);
}

// Fewer than 16 floats is no matrix: the lookup then gives its default, the identity.
Matrix4x4f CurrentMatrix(const DisplayListPatch& patch)
{
    uint32_t count = 0;
    int source = 0;
    const float* values = Tintforge::PropertySheet::FindFloatArray(SheetOfOwner(patch.ownerID),
                                                                   FastPropertyName(patch.property), 16, count, source);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // The count is checked before values is read, so a missing or short array is never
    // dereferenced.
    if (count >= 16)
        memcpy(matrix.GetPtr(), values, sizeof(float) * 16);
    return matrix;
}

uint64_t CurrentValue8(const DisplayListPatch& patch)
{
    int source = 0;
    return Tintforge::PropertySheet::FindBuffer(SheetOfOwner(patch.ownerID), FastPropertyName(patch.property), source);
}

TexturePropertyRecord CurrentBinding(const DisplayListTexturePatch& patch)
{
    // The same sheet serves both the texture environment and the matrix property.
    const Tintforge::PropertySheet* sheet = SheetOfOwner(patch.ownerID);
    int source = 0;
    const Tintforge::TexEnv& environment =
        Tintforge::PropertySheet::FindTexEnv(sheet, FastPropertyName(patch.property), patch.dimension, source);
    TexturePropertyRecord binding;
    Tintforge::FillTextureBindingSlot(environment, FastPropertyName(patch.matrixProperty), sheet, binding);
    return binding;
}

bool Fits(uint32_t size, uint32_t destination, uint32_t length)
{
    // Subtracting after the first test avoids the wrap-around that destination + length could
    // have. With size 100, destination 96 and length 8, the room left is 4 and the value does not
    // fit.
    return destination <= size && length <= size - destination;
}

// A value that does not fit is dropped whole; nothing is written in part.
void Store(uint8_t* bytes, uint32_t size, uint32_t destination, const void* value, uint32_t length)
{
    if (Fits(size, destination, length))
        memcpy(bytes + destination, value, length);
}

// The head's texture, unit and bias and its flags; the identity bit only when the matrix is
// patched too (it describes the matrix), else the record keeps its own.
void StoreTextureHead(uint8_t* bytes, uint32_t size, uint32_t destination, const uint8_t* head, bool withMatrix)
{
    if (!Fits(size, destination, kTextureMatrixOffset))
        return;
    uint8_t* record = bytes + destination;
    uint16_t kept = 0;
    // The old flags must be saved before the head is copied over them. Going through memcpy means
    // the record needs no particular alignment.
    memcpy(&kept, record + kTextureFlagsOffset, 2);
    memcpy(record, head, kTextureMatrixOffset);
    // The new matrix is stored as well, so the new identity bit is the right one to keep.
    if (withMatrix)
        return;
    uint16_t flags = 0;
    memcpy(&flags, record + kTextureFlagsOffset, 2);
    // For example, new flags of 0x0102 over kept flags of 0x0011 give 0x0002: the dimension is the
    // new one, and the identity bit stays clear as it was in the record.
    flags = uint16_t((flags & ~TexturePropertyRecord::kIdentityMatrixFlag) |
                     (kept & TexturePropertyRecord::kIdentityMatrixFlag));
    memcpy(record + kTextureFlagsOffset, &flags, 2);
}

void StoreTextureMatrix(uint8_t* bytes, uint32_t size, uint32_t destination, const void* matrix)
{
    // The destination names the start of the record, not of its matrix, so the matrix offset
    // counts towards the room needed.
    if (Fits(size, destination, kTextureMatrixOffset + 64))
        memcpy(bytes + destination + kTextureMatrixOffset, matrix, 64);
}
}

void DisplayListPatches::Clear()
{
    floats.clear();
    vectors.clear();
    matrices.clear();
    values8.clear();
    textures.clear();
}

void SetSheetOwnerLookup(const SheetOwnerLookup& lookup)
{
    // The struct is copied, so the caller need not keep its own, but the functions it points to
    // must stay callable.
    g_Lookup = lookup;
}

const SheetOwnerLookup& GetSheetOwnerLookup()
{
    return g_Lookup;
}

// Sheets are read here, while the values are written; ReadPatchValues works from the stream alone
// and never looks up a sheet.
void WritePatchValues(CommandRingBuffer& stream, const DisplayListPatches& patches)
{
    for (const DisplayListPatch& patch : patches.floats)
        gfxstream::Write(stream, CurrentFloat(patch));
    for (const DisplayListPatch& patch : patches.vectors)
    {
        const Vector4f value = CurrentVector(patch);
        gfxstream::WriteBytesAligned(stream, value.GetPtr(), 16);
    }
    for (const DisplayListPatch& patch : patches.matrices)
    {
        const Matrix4x4f value = CurrentMatrix(patch);
        gfxstream::WriteBytesAligned(stream, value.GetPtr(), 64);
    }
    for (const DisplayListTexturePatch& patch : patches.textures)
    {
        // The binding is built once, and the patch's flags choose which of its parts are sent. A
        // patch with neither flag adds nothing to the stream.
        const TexturePropertyRecord binding = CurrentBinding(patch);
        if (patch.flags & DisplayListTexturePatch::kTexture)
            gfxstream::WriteBytesAligned(stream, &binding, kTextureHeadBytes, 8);
        if (patch.flags & DisplayListTexturePatch::kMatrix)
            gfxstream::WriteBytesAligned(stream, binding.matrix.GetPtr(), 64);
    }
    for (const DisplayListPatch& patch : patches.values8)
        gfxstream::Write(stream, CurrentValue8(patch));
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
    for (const DisplayListPatch& patch : patches.matrices)
    {
        const Matrix4x4f value = CurrentMatrix(patch);
        Store(bytes, size, patch.destination, value.GetPtr(), 64);
    }
    for (const DisplayListTexturePatch& patch : patches.textures)
    {
        const TexturePropertyRecord binding = CurrentBinding(patch);
        // Head and matrix stores touch separate bytes of the record; the last argument tells the
        // head whether its identity bit will match the matrix.
        if (patch.flags & DisplayListTexturePatch::kTexture)
            StoreTextureHead(bytes, size, patch.destination, reinterpret_cast<const uint8_t*>(&binding),
                             (patch.flags & DisplayListTexturePatch::kMatrix) != 0);
        if (patch.flags & DisplayListTexturePatch::kMatrix)
            StoreTextureMatrix(bytes, size, patch.destination, binding.matrix.GetPtr());
    }
    for (const DisplayListPatch& patch : patches.values8)
    {
        const uint64_t value = CurrentValue8(patch);
        Store(bytes, size, patch.destination, &value, 8);
    }
}

void ReadPatchValues(CommandRingBuffer& stream, uint8_t* bytes, uint32_t size, const DisplayListPatches& patches)
{
    for (const DisplayListPatch& patch : patches.floats)
    {
        // The item is taken from the stream even when its store will not fit, which keeps the
        // later reads in step.
        const float value = gfxstream::Read<float>(stream);
        Store(bytes, size, patch.destination, &value, 4);
    }
    for (const DisplayListPatch& patch : patches.vectors)
    {
        const void* value = stream.ReadValue(16, 4);
        // When the stream yields no value, the list keeps the bytes it already had.
        if (value != nullptr)
            Store(bytes, size, patch.destination, value, 16);
    }
    for (const DisplayListPatch& patch : patches.matrices)
    {
        const void* value = stream.ReadValue(64, 4);
        if (value != nullptr)
            Store(bytes, size, patch.destination, value, 64);
    }
    for (const DisplayListTexturePatch& patch : patches.textures)
    {
        // The flags come from the patch and not from the stream, so they must be the same as when
        // the values were written.
        if (patch.flags & DisplayListTexturePatch::kTexture)
        {
            // Size and alignment repeat those of the head's write; a difference would shift the
            // items that follow.
            const void* head = stream.ReadValue(kTextureHeadBytes, 8);
            if (head != nullptr)
                StoreTextureHead(bytes, size, patch.destination, static_cast<const uint8_t*>(head),
                                 (patch.flags & DisplayListTexturePatch::kMatrix) != 0);
        }
        if (patch.flags & DisplayListTexturePatch::kMatrix)
        {
            const void* matrix = stream.ReadValue(64, 4);
            if (matrix != nullptr)
                StoreTextureMatrix(bytes, size, patch.destination, matrix);
        }
    }
    // The 8-byte values come after the textures, as they were written, although the struct
    // declares them before.
    for (const DisplayListPatch& patch : patches.values8)
    {
        const uint64_t value = gfxstream::Read<uint64_t>(stream);
        Store(bytes, size, patch.destination, &value, 8);
    }
}
