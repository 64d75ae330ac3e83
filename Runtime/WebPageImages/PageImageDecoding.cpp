/*
 * Turns the bytes of a web page's PNG or JPEG into tightly packed RGBA rows, top row first.
 * DecodePageImage picks the decoder by the leading bytes, and the decoder asks a
 * PageImageDestination for memory, which is where the size limit is applied. The result is then
 * converted into the caller's image and flipped.
 */
#include "Runtime/WebPageImages/PageImageDecoding.h"

#include <memory>

#include "Platform/WebPage/PageImageDecoder.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageDecodeDestination.h"
#include "Runtime/Textures/Image/JPEGDecoding.h"
#include "Runtime/Textures/Image/PNGDecoding.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Owns the decoded pixels for the length of one decode and remembers whether the size was the
// reason for a refusal.
class PageImageDestination : public ImageDecodeDestination
{
public:
    explicit PageImageDestination(int maxSide) : m_MaxSide(maxSide) {}

    bool Prepare(int width, int height, int format, ImageBuffer& level) override
    {
        // Checked before the allocation, so an image that claims a huge size costs no memory.
        if (width <= 0 || height <= 0 || width > m_MaxSide || height > m_MaxSide)
        {
            m_TooLarge = true;
            return false;
        }
        m_Pixels = std::make_unique<OwnedImageBuffer>(width, height, format);
        level = *m_Pixels;
        return true;
    }

    const OwnedImageBuffer* Pixels() const { return m_Pixels.get(); }
    bool TooLarge() const { return m_TooLarge; }

private:
    int m_MaxSide;
    bool m_TooLarge = false;
    std::unique_ptr<OwnedImageBuffer> m_Pixels;
};

bool IsPNG(const std::uint8_t* bytes, size_t size)
{
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so input shorter than the signature is not read past its end.
    return size >= sizeof(kSignature) && std::equal(std::begin(kSignature), std::end(kSignature), bytes);
}

bool IsJPEG(const std::uint8_t* bytes, size_t size) { return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8; }

bool DecodePageImage(const std::uint8_t* bytes, size_t size, int maxSide, webpage::DecodedPageImage& image,
                     std::string& error)
{
    PageImageDestination destination(maxSide);
    std::string refusal;
    bool decoded = false;
    if (IsPNG(bytes, size))
        decoded = DecodePNG(bytes, size, destination, &refusal);
    else if (IsJPEG(bytes, size))
        decoded = DecodeJPEG(bytes, size, destination, &refusal);
    else
    {
        error = "not a PNG or JPEG image";
        return false;
    }
    // A decoder that reports success without having asked for memory counts as a failure too.
    if (!decoded || destination.Pixels() == nullptr)
    {
        // The size refusal takes precedence over the decoder's own text, and the general wording
        // is used only when the decoder gave none.
        error = destination.TooLarge() ? "wider or higher than " + std::to_string(maxSide) + " pixels"
                                       : (refusal.empty() ? std::string("a corrupt image") : refusal);
        return false;
    }
    const OwnedImageBuffer& pixels = *destination.Pixels();
    image.width = pixels.GetWidth();
    image.height = pixels.GetHeight();
    // The cast comes before the multiplication because the product can exceed an int: 30000 by
    // 30000 pixels need 3,600,000,000 bytes.
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // Describes the caller's vector as an image with no padding between rows, so a width of 100
    // gives rows of 400 bytes. The blit converts from whatever format the decoder chose.
    ImageBuffer rgba(image.width, image.height, image.width * 4, kTexFormatRGBA32, image.rgba.data());
    rgba.BlitFrom(pixels, kBlitNone);
    // The decoders write the file's top row last.
    rgba.FlipVertically();
    return true;
}
}  // namespace

void InstallPageImageDecoder() { webpage::SetPageImageDecoder(&DecodePageImage); }
