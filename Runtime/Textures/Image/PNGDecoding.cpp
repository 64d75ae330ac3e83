/*
 * Bytes that pass the PNG signature test go to the shared reader, which delivers its rows through
 * a DecodedLevelRows bound to the destination as ARGB32.
 */
#include "Runtime/Textures/Image/PNGDecoding.h"

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "Platform/ImageDecoding/RowDecoding.h"
#include "Runtime/Textures/Image/DecodedLevelRows.h"
#include "Runtime/Textures/Image/ImageDecodeBudget.h"
#include "Runtime/Textures/Image/TextureFormat.h"

bool DecodePNG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination, std::string* refusal)
{
    if (!imagedecoding::IsPNGFile(bytes, size))
        return false;
    DecodedLevelRows rows(destination, kTexFormatARGB32);
    std::string error;
    if (imagedecoding::ReadPNGRows(bytes, size, GetTextureDecodeLimits(), imagedecoding::PNGColours::kScreenGamma2,
                                   rows, error))
        return true;
    // The reader's message is copied out only on failure, and callers may pass no string.
    if (refusal != nullptr)
        *refusal = error;
    return false;
}
