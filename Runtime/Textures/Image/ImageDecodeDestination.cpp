/*
 * Accepts a level only if it has pixels, matches size and format exactly, and has rows long enough
 * for the decoded data.
 */
#include "Runtime/Textures/Image/ImageDecodeDestination.h"

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

bool IsDecodeLevelUsable(const ImageBuffer& level, int width, int height, int format)
{
    return level.GetImageData() != nullptr && level.GetWidth() == width && level.GetHeight() == height &&
           level.GetFormat() == format && size_t(level.GetRowBytes()) >= ComputeTextureRowSize(width, format);
}
