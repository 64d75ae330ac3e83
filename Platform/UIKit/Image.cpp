/*
 * Loads, caches, copies and saves RGBA bitmaps. Named turns a name into a bundle path, reads the
 * file's bytes and passes them to ImageDecoding, and FromDecoded moves the resulting pixels into
 * an Image. The constructor makes the buffer exactly width * height * 4 bytes, which Pixel and
 * WritePNGFile rely on. Images are handed out as shared pointers to const, so Stretchable and
 * TintedCopy build new ones instead of changing an image others hold.
 */
#include "Platform/UIKit/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "Platform/UIKit/Bundle.h"

namespace uikit
{
namespace
{
bool EndsWith(const std::string& text, const char* end)
{
    const std::string ending(end);
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::map<std::string, ImagePtr>& NamedCache()
{
    // Allocated once and never destroyed, so it can still be used while other static objects are
    // being torn down.
    static auto* cache = new std::map<std::string, ImagePtr>();
    return *cache;
}

// Clamps to 0..1 and rounds to the nearest byte: 0.16 becomes 40.8, then 41.
uint8_t ToByte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }
}  // namespace

Image::Image(int pixelWidth, int pixelHeight, std::vector<uint8_t> rgba, double scale)
    : m_Width(std::max(0, pixelWidth)), m_Height(std::max(0, pixelHeight)), m_Pixels(std::move(rgba)),
      m_Scale(scale > 0.0 ? scale : 1.0)
{
    // A short buffer is filled up with zeros (transparent black) and a long one is cut; 2 x 2
    // pixels keep 16 bytes. A negative side has already become 0, which leaves no pixels.
    m_Pixels.resize(static_cast<size_t>(m_Width) * m_Height * 4);
}

ImagePtr Image::Named(const std::string& name)
{
    auto found = NamedCache().find(name);
    if (found != NamedCache().end())
        return found->second;
    std::string path = Bundle::Main().GetPath() + "/" + name;
    // The ending only picks the file; FromData goes by the bytes. The comparison is
    // case-sensitive, so "a.PNG" becomes "a.PNG.png".
    if (!EndsWith(path, ".png") && !EndsWith(path, ".jpg") && !EndsWith(path, ".jpeg"))
        path += ".png";
    std::string error;
    std::vector<uint8_t> bytes;
    ImagePtr image = ReadFile(path, bytes, error) ? FromData(bytes, error) : nullptr;
    // A failure is not cached, so the next call tries the file again. The key is the name as
    // given: "a" and "a.png" hold separate entries.
    if (image != nullptr)
        NamedCache()[name] = image;
    return image;
}

// Images still held elsewhere live on; only the cache's references go.
void Image::ClearNamedCache() { NamedCache().clear(); }

bool Image::ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "no file " + path;
        return false;
    }
    // An empty file still counts as read, and refusing its bytes is left to the decoder.
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

ImagePtr Image::FromPNGFile(const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    return ReadFile(path, bytes, error) ? FromPNG(bytes, error) : nullptr;
}

ImagePtr Image::FromDecoded(imagedecoding::DecodedImage&& decoded)
{
    // The scale stays at its default of 1, so a decoded image measures as many points as pixels.
    return std::make_shared<Image>(decoded.width, decoded.height, std::move(decoded.rgba));
}

ImagePtr Image::FromData(const std::vector<uint8_t>& bytes, std::string& error)
{
    imagedecoding::DecodedImage decoded;
    if (!imagedecoding::DecodeImage(bytes.data(), bytes.size(), kLargestSide, decoded, error))
        return nullptr;
    return FromDecoded(std::move(decoded));
}

ImagePtr Image::FromPNG(const std::vector<uint8_t>& bytes, std::string& error)
{
    imagedecoding::DecodedImage decoded;
    if (!imagedecoding::DecodePNG(bytes.data(), bytes.size(), kLargestSide, decoded, error))
        return nullptr;
    return FromDecoded(std::move(decoded));
}

ImagePtr Image::FromJPEG(const std::vector<uint8_t>& bytes, std::string& error)
{
    imagedecoding::DecodedImage decoded;
    if (!imagedecoding::DecodeJPEG(bytes.data(), bytes.size(), kLargestSide, decoded, error))
        return nullptr;
    return FromDecoded(std::move(decoded));
}

bool Image::WritePNGFile(const std::string& path) const
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_Width);
    image.height = static_cast<png_uint_32>(m_Height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    return png_image_write_to_file(&image, path.c_str(), 0, m_Pixels.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> Image::Pixel(int x, int y) const
{
    // Outside the image the result is empty, so check its size before indexing.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return {};
    // In an image 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t at = (static_cast<size_t>(y) * m_Width + x) * 4;
    return std::vector<uint8_t>(m_Pixels.begin() + at, m_Pixels.begin() + at + 4);
}

ImagePtr Image::Stretchable(int leftCap, int topCap) const
{
    // Copies the pixels too; negative caps count as 0.
    auto copy = std::make_shared<Image>(*this);
    copy->m_LeftCap = std::max(0, leftCap);
    copy->m_TopCap = std::max(0, topCap);
    return copy;
}

// With a fill channel of 0.8, an opaque source byte of 51 gives 0.8 * 0.2 = 0.16, byte 41, while a
// fully transparent pixel gets the plain fill, 204, and stays invisible.
ImagePtr Image::TintedCopy(Color fill) const
{
    std::vector<uint8_t> out(m_Pixels.size());
    const double channels[3] = {fill.red, fill.green, fill.blue};
    for (size_t at = 0; at + 3 < m_Pixels.size(); at += 4)
    {
        const double alpha = m_Pixels[at + 3] / 255.0;
        // Multiply over the opaque fill: fill * (1 - a) + a * fill * source;
        // destination-in then keeps that colour at the image's alpha.
        for (int c = 0; c < 3; ++c)
            out[at + c] = ToByte(channels[c] * (1.0 - alpha) + alpha * channels[c] * (m_Pixels[at + c] / 255.0));
        out[at + 3] = m_Pixels[at + 3];
    }
    auto tinted = std::make_shared<Image>(m_Width, m_Height, std::move(out), m_Scale);
    tinted->m_LeftCap = m_LeftCap;
    tinted->m_TopCap = m_TopCap;
    return tinted;
}
}  // namespace uikit
