#pragma once
// The frame of a movie's video that shows at a playback time as a layer's picture (BGRA, rows top
// first): a new picture only when the frame differs from the one given last, so that nothing is
// decoded while the time stands still. A picture given out stays as it is; its block is used again
// once nobody holds it. The calling thread alone.

#include <memory>

#include "Platform/Media/VideoFrameDecoder.h"
#include "Platform/UIKit/Layer.h"

namespace media
{
class VideoPictures
{
public:
    // The movie must have a video track.
    explicit VideoPictures(std::shared_ptr<const MovieFile> movie) : m_Decoder(std::move(movie)) {}

    // Null when the frame cannot be decoded (failed is then set) or no frame is there.
    std::shared_ptr<const uikit::LayerImage> PictureAt(double seconds, bool& failed);
    size_t ShownFrame() const { return m_ShownFrame; }
    VideoFrameDecoder& Decoder() { return m_Decoder; }

private:
    std::shared_ptr<uikit::LayerImage> FreeImage(int width, int height);

    VideoFrameDecoder m_Decoder;
    size_t m_ShownFrame = VideoFrameDecoder::kNone;
    std::shared_ptr<uikit::LayerImage> m_Shown;
    std::shared_ptr<uikit::LayerImage> m_Spare;
};
}  // namespace media
