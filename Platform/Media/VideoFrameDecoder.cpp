#include "Platform/Media/VideoFrameDecoder.h"

#include <algorithm>
#include <cmath>

#include "Platform/Media/MediaLog.h"

namespace media
{
namespace
{
// A player's clock may fall short of a frame's time by a rounding step.
constexpr double kFrameTimeSlack = 1e-9;
}  // namespace

VideoFrameDecoder::VideoFrameDecoder(std::shared_ptr<const MovieFile> movie) : m_Movie(std::move(movie)) {}

VideoFrameDecoder::~VideoFrameDecoder() = default;

size_t VideoFrameDecoder::FrameAt(double seconds) const
{
    const size_t count = FrameCount();
    if (count == 0)
        return kNone;
    const VideoTrack& track = Track();
    const double ticks = std::isfinite(seconds) ? std::floor((seconds + kFrameTimeSlack) * track.timescale) : 0.0;
    const auto end = track.samples.begin() + std::ptrdiff_t(count);
    const auto after = std::upper_bound(track.samples.begin(), end, ticks,
                                        [](double time, const VideoSample& sample) { return time < double(sample.presentationTime); });
    return after == track.samples.begin() ? 0 : size_t(after - track.samples.begin()) - 1;
}

double VideoFrameDecoder::FrameSeconds(size_t frame) const
{
    return frame < FrameCount() ? Track().Seconds(Track().samples[frame].presentationTime) : 0.0;
}

bool VideoFrameDecoder::Start()
{
    if (m_Decoder != nullptr)
        return true;
    auto decoder = std::make_unique<H264Decoder>();
    std::string error;
    if (!decoder->Open(Track(), error))
    {
        Fail(0, error);
        return false;
    }
    m_Decoder = std::move(decoder);
    return true;
}

void VideoFrameDecoder::Fail(size_t index, const std::string& why)
{
    m_Failure = "frame " + std::to_string(index) + " cannot be shown: " + why;
    LogMediaFault(m_Movie->source->Name(), MediaFault::kUndecodable, m_Failure);
    // The decoder's references are no longer known: the next frame starts from a sync sample.
    m_Decoded = kNone;
    m_Decoder.reset();
}

bool VideoFrameDecoder::DecodeSample(size_t index, bool& shown)
{
    const VideoSample& sample = Track().samples[index];
    m_Sample.resize(sample.size);
    if (!m_Movie->source->Read(sample.offset, sample.size, m_Sample.data()))
    {
        Fail(index, "its sample cannot be read");
        return false;
    }
    ++m_DecodedSamples;
    if (!m_Decoder->Decode(m_Sample.data(), m_Sample.size(), shown, m_Picture))
    {
        Fail(index, "its sample does not decode");
        return false;
    }
    return true;
}

bool VideoFrameDecoder::Decode(size_t frame)
{
    if (frame >= FrameCount())
        return false;
    if (frame == m_Decoded)
        return true;
    const std::vector<VideoSample>& samples = Track().samples;
    size_t sync = frame;
    while (sync > 0 && !samples[sync].sync)
        --sync;
    const bool onward = m_Decoded != kNone && m_Decoded < frame && m_Decoded >= sync;
    const size_t first = onward ? m_Decoded + 1 : sync;
    if (!Start())
        return false;
    bool shown = false;
    for (size_t index = first; index <= frame; ++index)
        if (!DecodeSample(index, shown))
            return false;
    if (!shown)
    {
        Fail(frame, "the decoder gave no picture for it");
        return false;
    }
    m_Decoded = frame;
    return true;
}
}  // namespace media
