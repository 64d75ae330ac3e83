/*
 * Turns the frame due at a playback time into a layer image, either as packed planes or as BGRA.
 * PictureAt picks the frame, decodes it and copies the result out, since the decoder's picture
 * lasts only until its next Decode. Images move from m_Shown to m_Spare as new ones come, so their
 * buffers are reused when nobody else holds them. ShownPixels starts from a finished layer image
 * and gives BGRA, turning planes the way they are to be shown.
 */
#include "Platform/Media/VideoPictures.h"

#include <cstring>

#include "Platform/Media/YuvToBgra.h"

namespace media
{
namespace
{
// The planes of a picture kept in a layer image as a decoded picture.
DecodedPicture PictureOfPlanes(const uikit::LayerVideoPlanes& video)
{
    // Mirrors the layout FillPlanes writes: a 5x3 picture has 15 luma bytes, then two 3x2 chroma
    // planes at offsets 15 and 21. The pointers are borrowed from video.bytes, which must outlive
    // the result.
    DecodedPicture picture;
    picture.width = video.decodedWidth;
    picture.height = video.decodedHeight;
    const size_t chromaWidth = size_t(video.decodedWidth + 1) / 2, chromaHeight = size_t(video.decodedHeight + 1) / 2;
    const size_t luma = size_t(video.decodedWidth) * size_t(video.decodedHeight);
    picture.planes[0] = video.bytes.data();
    picture.planes[1] = video.bytes.data() + luma;
    picture.planes[2] = video.bytes.data() + luma + chromaWidth * chromaHeight;
    picture.strides[0] = video.decodedWidth;
    picture.strides[1] = int(chromaWidth);
    return picture;
}

// Where decoded pixel (x, y) lands in the picture turned clockwise by quarter turns.
size_t TurnedIndex(int x, int y, int width, int height, int quarterTurns)
{
    // For a 4x2 picture turned once, (0, 0) gives index 1, the top right of a picture 2 wide and 4
    // high.
    switch (quarterTurns & 3)
    {
    case 1:
        return size_t(x) * size_t(height) + size_t(height - 1 - y);
    case 2:
        return size_t(height - 1 - y) * size_t(width) + size_t(width - 1 - x);
    case 3:
        return size_t(width - 1 - x) * size_t(height) + size_t(y);
    default:
        return size_t(y) * size_t(width) + size_t(x);
    }
}
}  // namespace

std::shared_ptr<uikit::LayerImage> VideoPictures::FreeImage()
{
    // A count of 1 means no caller still holds it; overwriting a held image would change a picture
    // in use.
    if (m_Spare != nullptr && m_Spare.use_count() == 1)
        return std::move(m_Spare);
    return std::make_shared<uikit::LayerImage>();
}

void VideoPictures::FillPlanes(const DecodedPicture& picture, uikit::LayerImage& image) const
{
    const VideoTrack& track = m_Decoder.Track();
    uikit::LayerVideoPlanes& video = image.video;
    video.decodedWidth = picture.width;
    video.decodedHeight = picture.height;
    video.fullRange = track.colour.fullRange;
    video.bt709 = track.colour.bt709;
    video.quarterTurns = track.rotation / 90;
    // The bytes stay in decoded order; only the shown size swaps, so 1920x1080 with one quarter
    // turn becomes 1080x1920.
    const bool across = video.quarterTurns % 2 != 0;
    image.width = across ? picture.height : picture.width;
    image.height = across ? picture.width : picture.height;
    const int chromaWidth = (picture.width + 1) / 2, chromaHeight = (picture.height + 1) / 2;
    video.bytes.resize(size_t(picture.width) * size_t(picture.height) + 2 * size_t(chromaWidth) * size_t(chromaHeight));
    uint8_t* out = video.bytes.data();
    for (int plane = 0; plane < 3; ++plane)
    {
        const int width = plane == 0 ? picture.width : chromaWidth, height = plane == 0 ? picture.height : chromaHeight;
        // Rows are copied one by one to drop the padding a stride may add.
        const int stride = picture.strides[plane == 0 ? 0 : 1];
        for (int y = 0; y < height; ++y, out += width)
            std::memcpy(out, picture.planes[plane] + std::ptrdiff_t(y) * stride, size_t(width));
    }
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
        // A frame still to arrive: the picture given last stays.
        failed = !m_Decoder.Waiting();
        // m_Shown is null if nothing was shown yet; failed tells that apart from an error.
        return failed ? nullptr : m_Shown;
    }
    const DecodedPicture& picture = m_Decoder.Picture();
    std::shared_ptr<uikit::LayerImage> image = FreeImage();
    if (m_Form == PictureForm::kPlanes)
    {
        image->bgra.clear();
        FillPlanes(picture, *image);
    }
    else
    {
        image->video = uikit::LayerVideoPlanes();
        image->width = picture.width;
        image->height = picture.height;
        // Pixels keep the decoded orientation here; the track's rotation isn't applied.
        image->bgra.resize(size_t(picture.width) * size_t(picture.height) * 4);
        ConvertToBgra(picture, m_Decoder.Track().colour, image->bgra.data(), std::ptrdiff_t(picture.width) * 4);
    }
    // The former picture becomes the spare, free for reuse once its holders let go.
    m_Spare = std::move(m_Shown);
    m_Shown = std::move(image);
    m_ShownFrame = frame;
    return m_Shown;
}

void ShownPixels(const uikit::LayerImage& image, std::vector<uint8_t>& bgra)
{
    if (!image.IsVideo())
    {
        bgra = image.bgra;
        return;
    }
    const uikit::LayerVideoPlanes& video = image.video;
    std::vector<uint8_t> decoded(size_t(video.decodedWidth) * size_t(video.decodedHeight) * 4);
    ConvertToBgra(PictureOfPlanes(video), VideoColour{video.fullRange, video.bt709}, decoded.data(),
                  std::ptrdiff_t(video.decodedWidth) * 4);
    if ((video.quarterTurns & 3) == 0)
    {
        bgra = std::move(decoded);
        return;
    }
    // A turn keeps the byte count; for odd turns the rows are decodedHeight pixels long.
    bgra.resize(decoded.size());
    for (int y = 0; y < video.decodedHeight; ++y)
        for (int x = 0; x < video.decodedWidth; ++x)
            std::memcpy(&bgra[TurnedIndex(x, y, video.decodedWidth, video.decodedHeight, video.quarterTurns) * 4],
                        &decoded[(size_t(y) * size_t(video.decodedWidth) + size_t(x)) * 4], 4);
}
}  // namespace media
