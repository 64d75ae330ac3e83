#pragma once
// The frame of a movie's video that shows at a playback time as a layer's picture: a new picture
// only when the frame differs from the one given last, so that nothing is decoded while the time
// stands still. The picture is the decoder's planes, which the presenter converts as it draws (turned
// as the track header says), or BGRA pixels (rows top first, as decoded) for a caller that reads
// them. A picture given out stays as it is; its block is used again once nobody holds it. The
// calling thread alone.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Media/VideoFrameDecoder.h"
#include "Platform/UIKit/Layer.h"

namespace media
{
enum class PictureForm
{
    kBgra,
    kPlanes,
};

class VideoPictures
{
public:
    // The movie must have a video track.
    explicit VideoPictures(std::shared_ptr<const MovieFile> movie, PictureForm form = PictureForm::kBgra)
        : m_Decoder(std::move(movie)), m_Form(form)
    {
    }

    // Null when the frame cannot be decoded (failed is then set) or no frame is there; the picture
    // given last while the frame's samples are still to arrive.
    std::shared_ptr<const uikit::LayerImage> PictureAt(double seconds, bool& failed);
    size_t ShownFrame() const { return m_ShownFrame; }
    VideoFrameDecoder& Decoder() { return m_Decoder; }

private:
    std::shared_ptr<uikit::LayerImage> FreeImage();
    void FillPlanes(const DecodedPicture& picture, uikit::LayerImage& image) const;

    VideoFrameDecoder m_Decoder;
    PictureForm m_Form;
    size_t m_ShownFrame = VideoFrameDecoder::kNone;
    std::shared_ptr<uikit::LayerImage> m_Shown;
    std::shared_ptr<uikit::LayerImage> m_Spare;
};

// A picture's pixels as it is shown, BGRA rows top first: a video picture's planes converted and
// turned, a BGRA picture as it is.
void ShownPixels(const uikit::LayerImage& image, std::vector<uint8_t>& bgra);
}  // namespace media
