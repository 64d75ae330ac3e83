/*
 * Turns PNG or JPEG bytes into the pixels of a texture. LoadImageIntoTexture picks a decoder from
 * the leading bytes, and the decoder writes through a TextureDestination straight into the
 * texture's level 0. When no decoder succeeds, the error image replaces whatever is there, and
 * both outcomes then share the same flag and upload steps.
 */
#include "Runtime/Textures/ImageFileLoading.h"

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageDecodeDestination.h"
#include "Runtime/Textures/Image/JPEGDecoding.h"
#include "Runtime/Textures/Image/PNGDecoding.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace imagefileloading_detail
{
constexpr int kErrorImageSide = 8;
constexpr uint8_t R = 1;
constexpr uint8_t W = 0;

// The red question mark on white, top row first.
constexpr uint8_t kQuestionMark[kErrorImageSide][kErrorImageSide] = {
    {W, W, R, R, R, R, W, W}, {W, R, R, W, W, R, R, W}, {W, R, R, W, W, R, R, W}, {W, W, W, W, R, R, W, W},
    {W, W, W, R, R, W, W, W}, {W, W, W, W, W, W, W, W}, {W, W, W, R, R, W, W, W}, {W, W, W, R, R, W, W, W},
};

// Level 0 of image 0 of the texture, reinitialised when its size or format differ.
class TextureDestination : public ImageDecodeDestination
{
public:
    explicit TextureDestination(Texture2D& texture) : m_Texture(texture) {}

    // Matching storage is reused. A texture whose size and format match but which has no pixel
    // data in memory is still reinitialised, so that the rows have somewhere to go.
    bool Prepare(int width, int height, int format, ImageBuffer& level) override
    {
        if (m_Texture.GetDataWidth() != width || m_Texture.GetDataHeight() != height ||
            m_Texture.GetTextureFormat() != format || m_Texture.GetRawImageData() == nullptr)
        {
            // Read before InitTexture, so a texture that had mipmaps keeps them at its new size.
            const int flags = m_Texture.HasMipMap() ? kTextureInitMipMaps : kTextureInitNone;
            if (!m_Texture.InitTexture(width, height, format, flags, 1, 0))
                return false;
        }
        return m_Texture.ExtractImage(level, 0, 0);
    }

private:
    Texture2D& m_Texture;
};

void InstallErrorImage(Texture2D& texture)
{
    if (!texture.InitTexture(kErrorImageSide, kErrorImageSide, kTexFormatRGB24, kTextureInitNone, 1, 0))
        return;
    uint8_t* pixels = texture.GetRawImageData();
    // Table row 0 lands at byte 7 x 8 x 3 = 168 and row 7 at byte 0, which keeps the mark upright.
    for (int row = 0; row < kErrorImageSide; ++row)
    {
        // Stored bottom row first.
        uint8_t* out = pixels + size_t(kErrorImageSide - 1 - row) * kErrorImageSide * 3;
        for (int x = 0; x < kErrorImageSide; ++x)
        {
            const bool red = kQuestionMark[row][x] == R;
            out[x * 3] = 255;
            out[x * 3 + 1] = red ? 0 : 255;
            out[x * 3 + 2] = red ? 0 : 255;
        }
    }
}
}  // namespace imagefileloading_detail

using namespace imagefileloading_detail;

bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, std::string* refusal)
{
    TextureDestination destination(texture);
    return DecodeJPEG(bytes, size, destination, refusal);
}

bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, std::string* refusal)
{
    TextureDestination destination(texture);
    return DecodePNG(bytes, size, destination, refusal);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool /*compress*/,
                          bool markNonReadable, bool* decoded)
{
    // Each decoder sees only the bytes that begin as its files do.
    std::string refusal;
    // The choice is final: a file with the PNG signature that fails to decode is not tried as
    // JPEG.
    const bool isImage = imagedecoding::IsPNGFile(bytes, size)    ? LoadPNGIntoTexture(texture, bytes, size, &refusal)
                         : imagedecoding::IsJPEGFile(bytes, size) ? LoadJPEGIntoTexture(texture, bytes, size, &refusal)
                                                                  : false;
    // An empty refusal separates bytes that matched neither signature from a file its decoder
    // turned down with a reason.
    if (!isImage)
    {
        if (!refusal.empty())
            ErrorString("The image is refused: " + refusal + "; the texture shows the error image");
        else
            WarningString("The image bytes are not a PNG or JPEG image; the texture shows the error image");
        // Also replaces the size and rows left by a decoder that failed part-way.
        InstallErrorImage(texture);
    }
    // Set ahead of UpdateImageData, so the flags are in place when the upload runs. They apply to
    // the error image too.
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    // The return value is true either way, so only this output tells a caller that the error image
    // was installed.
    if (decoded != nullptr)
        *decoded = isImage;
    return true;
}
