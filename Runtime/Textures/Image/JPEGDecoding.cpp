/*
 * Bytes that pass the JPEG signature test go to the shared reader, which delivers its rows through
 * a DecodedLevelRows bound to the destination as RGB24.
 */
#include "Runtime/Textures/Image/JPEGDecoding.h"

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "Platform/ImageDecoding/RowDecoding.h"
#include "Runtime/Textures/Image/DecodedLevelRows.h"
#include "Runtime/Textures/Image/ImageDecodeBudget.h"
#include "Runtime/Textures/Image/TextureFormat.h"

bool DecodeJPEG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination, std::string* refusal)
{
    if (!imagedecoding::IsJPEGFile(bytes, size))
        return false;
    // Red-first triples are the texture's order: the rows are read straight into the level.
    DecodedLevelRows rows(destination, kTexFormatRGB24);
    std::string error;
    if (imagedecoding::ReadJPEGRows(bytes, size, GetTextureDecodeLimits(), imagedecoding::JPEGPixels::kRGB, rows,
                                    error))
        return true;
    // Reached only when the reader failed; on success refusal keeps whatever the caller had in it.
    if (refusal != nullptr)
        *refusal = error;
    return false;
}
