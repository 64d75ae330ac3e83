#include "Platform/Media/VideoPictures.h"

#include "Platform/Media/YuvToBgra.h"

namespace media
{
std::shared_ptr<uikit::LayerImage> VideoPictures::FreeImage(int width, int height)
{
    std::shared_ptr<uikit::LayerImage> image;
    if (m_Spare != nullptr && m_Spare.use_count() == 1)
        image = std::move(m_Spare);
    else
        image = std::make_shared<uikit::LayerImage>();
    image->width = width;
    image->height = height;
    image->bgra.resize(size_t(width) * size_t(height) * 4);
    return image;
}

std::shared_ptr<const uikit::LayerImage> VideoPictures::PictureAt(double seconds, bool& failed)
{
    failed = false;
    const size_t frame = m_Decoder.FrameAt(seconds);
    if (frame == VideoFrameDecoder::kNone)
        return nullptr;
    if (frame == m_ShownFrame && m_Shown != nullptr)
        return m_Shown;
    if (!m_Decoder.Decode(frame))
    {
        failed = true;
        return nullptr;
    }
    const DecodedPicture& picture = m_Decoder.Picture();
    std::shared_ptr<uikit::LayerImage> image = FreeImage(picture.width, picture.height);
    ConvertToBgra(picture, m_Decoder.Track().colour, image->bgra.data(), std::ptrdiff_t(picture.width) * 4);
    m_Spare = std::move(m_Shown);
    m_Shown = std::move(image);
    m_ShownFrame = frame;
    return m_Shown;
}
}  // namespace media
