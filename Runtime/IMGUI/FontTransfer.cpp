// The stored form of a font (type-tree version 4). A dynamic font stores no
// character rectangles and discards any it reads: its glyphs are rendered anew.

#include <cmath>
#include <type_traits>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace fonttransfer_detail
{
constexpr int32_t kFontVersion = 4;
constexpr int32_t kRecordVersion = 2;
constexpr int32_t kHiddenField = 1;
// Bytes of one stored character: 4 for the index, 16 for each of the two rectangles, 4 for the
// width, and 1 for the flag padded to 4, which makes 44. It has to change together with the fields
// in TransferCharacter.
constexpr size_t kStoredCharacterSize = 44;
constexpr size_t kStoredKerningSize = 8;
constexpr size_t kStoredPPtrSize = 8;

template <class TransferFunction>
void TransferRect(TransferFunction& transfer, const char* name, Rectf& rect)
{
    BeginTransferRecord(transfer, name, "Rectf", &rect);
    SetTransferVersion(transfer, kRecordVersion);
    transfer.Transfer(rect.x, "x");
    transfer.Transfer(rect.y, "y");
    transfer.Transfer(rect.width, "width");
    transfer.Transfer(rect.height, "height");
    EndTransferRecord(transfer);
}

template <class TransferFunction>
void TransferCharacter(TransferFunction& transfer, CharacterInfo& info)
{
    SetTransferVersion(transfer, kRecordVersion);
    transfer.Transfer(info.index, "index");
    TransferRect(transfer, "uv", info.uv);
    TransferRect(transfer, "vert", info.vert);
    transfer.Transfer(info.width, "width");
    transfer.Transfer(info.flipped, "flipped");
    // The flag takes a single byte; the padding puts the next character back on a four-byte
    // boundary and completes the fixed element size.
    transfer.Align();
}

// A map entry whose key is itself a pair: the inner record "first" holds the two characters, and
// the offset is the entry's own "second". The names repeat on two levels, so the offset must stay
// outside the inner record.
template <class TransferFunction>
void TransferKerningPair(TransferFunction& transfer, KerningPair& pair)
{
    BeginTransferRecord(transfer, "first", "pair", &pair);
    transfer.Transfer(pair.first, "first");
    transfer.Transfer(pair.second, "second");
    EndTransferRecord(transfer);
    transfer.Transfer(pair.offset, "second");
}

// The kerning list is stored as a map: same bytes as a vector, another node type.
void TransferKerning(TypeTreeTransfer& transfer, std::vector<KerningPair>& pairs)
{
    transfer.BeginTransfer("m_KerningValues", "map", &pairs, kHiddenField);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    KerningPair element;
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    TransferKerningPair(transfer, element);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

template <class TransferFunction>
void TransferKerning(TransferFunction& transfer, std::vector<KerningPair>& pairs)
{
    TransferRecordVector(transfer, pairs, "m_KerningValues", "pair", kStoredKerningSize,
                         [](TransferFunction& t, KerningPair& pair) { TransferKerningPair(t, pair); });
}

// Stored as a float; read back truncated, with values no integer holds taken as 0.
int32_t FontSizeFromStored(float stored)
{
    if (!std::isfinite(stored) || std::fabs(stored) >= 2147483520.0f)
        return 0;
    return static_cast<int32_t>(stored);
}
}

using namespace fonttransfer_detail;

// The one description of the layout, run for writing, reading and the type tree alike. The order
// of the calls is the order of the bytes, so a field moved or added here changes all three
// together and no longer matches data stored before.
template <class TransferFunction>
void Font::TransferFields(TransferFunction& transfer)
{
    constexpr bool kReading = std::is_same_v<TransferFunction, BinaryReadTransfer>;
    constexpr bool kWriting = std::is_same_v<TransferFunction, BinaryWriteTransfer>;
    SetTransferVersion(transfer, kFontVersion);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.TransferPPtr(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>");

    std::vector<CharacterInfo> noCharacters;
    // Writing a dynamic font goes through an empty list, so its rectangles are left out of the
    // data while the font in memory keeps them.
    std::vector<CharacterInfo>& characters = kWriting && IsDynamic() ? noCharacters : m_CharacterRects;
    TransferRecordVector(transfer, characters, "m_CharacterRects", "CharacterInfo", kStoredCharacterSize,
                         [](TransferFunction& t, CharacterInfo& info) { TransferCharacter(t, info); });
    // Stored rectangles are read in full first, since skipping them would leave the stream at the
    // wrong place for m_Texture. The swap also releases the memory, which clear() would keep.
    if (kReading && IsDynamic())
        std::vector<CharacterInfo>().swap(m_CharacterRects);

    transfer.TransferPPtr(m_Texture, "m_Texture", "PPtr<Texture>", kHiddenField);
    TransferKerning(transfer, m_KerningValues);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHiddenField);
    transfer.Align();
    transfer.TransferVectorOfValues(m_FontData, "m_FontData", kHiddenField);
    // Brings the position back to a boundary whatever the length of the font data before it.
    transfer.Align();

    // The size is an integer in memory and a float in the data, so it passes through a local that
    // only a read copies back. Whole sizes up to 16777216 survive the round trip exactly.
    float storedSize = static_cast<float>(m_FontSize);
    transfer.Transfer(storedSize, "m_FontSize", kHiddenField);
    if constexpr (kReading)
        m_FontSize = FontSizeFromStored(storedSize);

    transfer.Transfer(m_Ascent, "m_Ascent", kHiddenField);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHiddenField);
    transfer.TransferStringVector(m_FontNames, "m_FontNames", kHiddenField);
    TransferRecordVector(transfer, m_FallbackFonts, "m_FallbackFonts", "PPtr<Font>", kStoredPPtrSize,
                         [](TransferFunction& t, int32_t& font)
                         {
                             // The type tree describes just the pointer's fields here, because the
                             // element was already given the type name PPtr<Font>.
                             if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
                                 t.TransferPPtrFields(font);
                             else
                                 t.TransferPPtr(font);
                         },
                         kHiddenField);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

void Font::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void Font::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

// Visits only the references to other objects, without the rest of the data. A new PPtr field in
// TransferFields needs a line here as well, or it would keep its old ID after a remap.
void Font::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    transfer.RemapPPtr(m_DefaultMaterial);
    transfer.RemapPPtr(m_Texture);
    for (int32_t& font : m_FallbackFonts)
        transfer.RemapPPtr(font);
}

// The name comes before the fields, as in TransferWrite and TransferRead; the tree has to list
// them in the order in which the bytes are stored.
void Font::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Font", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}
