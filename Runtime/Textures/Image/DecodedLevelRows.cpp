/*
 * Hands a decoder the rows of a texture level in reverse order and reorders the bytes of finished
 * rows where the format needs it. Prepare must succeed before Row or RowDone is called, since it
 * fills in the level they address.
 */
#include "Runtime/Textures/Image/DecodedLevelRows.h"

#include <bit>
#include <cstring>

#include "Runtime/Textures/Image/ImageDecodeDestination.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace decodedlevelrows_detail
{
// RGBA to ARGB: each pixel rotated by one byte.
void MoveAlphaToFront(uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x)
    {
        uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        if constexpr (std::endian::native == std::endian::little)
            pixel = std::rotl(pixel, 8);
        else
            pixel = std::rotr(pixel, 8);
        std::memcpy(row + x * 4, &pixel, 4);
    }
}
}  // namespace decodedlevelrows_detail

DecodedLevelRows::DecodedLevelRows(ImageDecodeDestination& destination, int format)
    : m_Destination(destination), m_Format(format)
{
}

bool DecodedLevelRows::Prepare(int width, int height)
{
    return m_Destination.Prepare(width, height, m_Format, m_Level) &&
           IsDecodeLevelUsable(m_Level, width, height, m_Format);
}

std::uint8_t* DecodedLevelRows::Row(int y) { return m_Level.GetRow(m_Level.GetHeight() - 1 - y); }

// Must run once per row, after its pixels are complete: a second call would rotate the bytes again
// and put blue first.
void DecodedLevelRows::RowDone(int y)
{
    if (m_Format == kTexFormatARGB32)
        decodedlevelrows_detail::MoveAlphaToFront(Row(y), m_Level.GetWidth());
}
