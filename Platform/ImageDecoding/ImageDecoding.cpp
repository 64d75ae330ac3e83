/*
 * Decodes PNG and JPEG bytes into 4 bytes per pixel. DecodeImage picks the format by the leading
 * bytes, and the decoder for it gives the row reader a DecodedRows, which sizes the buffer in
 * Prepare and then hands out the place of each row. The pixels go to a local image that is moved
 * to the caller's only on success, so a failed decode leaves the caller's image as it was.
 */
#include "Platform/ImageDecoding/ImageDecoding.h"

#include <cstring>

#include "Platform/ImageDecoding/RowDecoding.h"
#include "Platform/ImageDecoding/RowDestination.h"

namespace imagedecoding
{
namespace imagedecoding_detail
{
// The rows of a plain RGBA image, top row first.
class DecodedRows : public RowDestination
{
public:
    explicit DecodedRows(DecodedImage& image) : m_Image(image) {}

    bool Prepare(int width, int height) override
    {
        m_Image.width = width;
        m_Image.height = height;
        // Widened before multiplying: 32768 x 16384 pixels take 2^31 bytes, one more than a 32-bit
        // int holds.
        m_Image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return true;
    }

    std::uint8_t* Row(int y) override
    {
        // Rows are packed without padding: at width 10, row 3 starts at byte 3 * 10 * 4 = 120.
        // Prepare must have run before.
        return m_Image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Image.width) * 4;
    }

private:
    DecodedImage& m_Image;
};

DecodeLimits SidesUpTo(int maxSide)
{
    // A maxSide of 100 allows 10000 pixels, so the pixel count adds no limit of its own. Zero or
    // less gives limits of 0, under which CheckDecodeSize passes no image.
    const unsigned long long side = maxSide > 0 ? static_cast<unsigned long long>(maxSide) : 0;
    return DecodeLimits{side, side * side};
}
}  // namespace imagedecoding_detail

using namespace imagedecoding_detail;

bool IsPNGFile(const std::uint8_t* bytes, size_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested before the compare, so a short file is not read past its end.
    return bytes != nullptr && size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

bool IsJPEGFile(const std::uint8_t* bytes, size_t size)
{
    return bytes != nullptr && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

bool DecodePNG(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, DecodedImage& image,
               std::string& error)
{
    DecodedImage decoded;
    DecodedRows rows(decoded);
    if (!ReadPNGRows(bytes, size, limits, PNGColours::kSRGB, rows, error))
        return false;
    image = std::move(decoded);
    return true;
}

bool DecodePNG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error)
{
    return DecodePNG(bytes, size, SidesUpTo(maxSide), image, error);
}

bool DecodeJPEG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error)
{
    DecodedImage decoded;
    DecodedRows rows(decoded);
    if (!ReadJPEGRows(bytes, size, SidesUpTo(maxSide), JPEGPixels::kRGBA, rows, error))
        return false;
    image = std::move(decoded);
    return true;
}

bool DecodeImage(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error)
{
    if (IsPNGFile(bytes, size))
        return DecodePNG(bytes, size, maxSide, image, error);
    if (IsJPEGFile(bytes, size))
        return DecodeJPEG(bytes, size, maxSide, image, error);
    error = "neither a PNG nor a JPEG file";
    return false;
}
}  // namespace imagedecoding
