/*
 * Maps a playback time to a frame, then feeds samples until the picture tagged with that frame's
 * sample comes out. Decode finds the sync sample, starts a new run there if it can't go on from
 * where it is, and loops through DecodeSample and, after the last sample, Flush. m_NextSample,
 * m_RunStart and m_ShownInRun record how far the current run has got; Fail drops the decoder, so
 * the next call begins afresh.
 */
#include "Platform/Media/VideoFrameDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Platform/Media/MediaLog.h"

namespace media
{
namespace
{
// A player's clock may fall short of a frame's time by a rounding step.
constexpr double kFrameTimeSlack = 1e-9;
// More pictures than this held back is no stream's reordering.
constexpr int kMostHeldPictures = 32;
}  // namespace

VideoFrameDecoder::VideoFrameDecoder(std::shared_ptr<const MovieFile> movie) : m_Movie(std::move(movie))
{
    const VideoTrack& track = Track();
    for (const uint32_t sample : track.shown)
        if (sample < track.firstMissingSample)
            m_Frames.push_back(sample);
    // Runs count from 1, so 0 matches none of them.
    m_ShownInRun.assign(track.samples.size(), 0);
}

VideoFrameDecoder::~VideoFrameDecoder() = default;

int64_t VideoFrameDecoder::FrameTime(size_t frame) const
{
    return frame < FrameCount() ? Track().samples[m_Frames[frame]].presentationTime : 0;
}

double VideoFrameDecoder::FrameSeconds(size_t frame) const { return Track().Seconds(FrameTime(frame)); }

size_t VideoFrameDecoder::FrameAt(double seconds) const
{
    if (FrameCount() == 0)
        return kNone;
    const VideoTrack& track = Track();
    // At timescale 30000 a time meant for tick 1001 may come out as 1000.99999; the slack adds
    // 0.00003 ticks, so it floors to 1001. A time that isn't finite counts as 0.
    const double ticks = std::isfinite(seconds) ? std::floor((seconds + kFrameTimeSlack) * track.timescale) : 0.0;
    const auto after = std::upper_bound(m_Frames.begin(), m_Frames.end(), ticks, [&](double time, uint32_t sample) {
        return time < double(track.samples[sample].presentationTime);
    });
    // With frames at 0, 20 and 40, tick 25 finds the one at 40 and steps back to index 1.
    return after == m_Frames.begin() ? 0 : size_t(after - m_Frames.begin()) - 1;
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
    m_NextSample = 0;
    m_RunStart = 0;
    ++m_Run;
    return true;
}

void VideoFrameDecoder::StartAt(size_t sample)
{
    // What the decoder still holds belongs to where it was.
    bool shown = true;
    for (int held = 0; shown && held < kMostHeldPictures; ++held)
        if (!m_Decoder->Flush(shown, m_Picture))
            break;
    m_NextSample = sample;
    m_RunStart = sample;
    ++m_Run;
    // The flush may have overwritten m_Picture.
    m_Decoded = kNone;
}

void VideoFrameDecoder::Fail(size_t frame, const std::string& why)
{
    m_Failure = "frame " + std::to_string(frame) + " cannot be shown: " + why;
    LogMediaFault(m_Movie->source->Name(), MediaFault::kUndecodable, m_Failure);
    // The decoder's references are no longer known: the next frame starts from a sync sample.
    m_Decoded = kNone;
    m_Decoder.reset();
}

bool VideoFrameDecoder::DecodeSample(size_t frame, size_t index, bool& shown)
{
    const VideoSample& sample = Track().samples[index];
    m_Sample.resize(sample.size);
    if (!m_Movie->source->Read(sample.offset, sample.size, m_Sample.data()))
    {
        Fail(frame, "its sample cannot be read");
        return false;
    }
    ++m_DecodedSamples;
    if (!m_Decoder->Decode(m_Sample.data(), m_Sample.size(), uint32_t(index), shown, m_Picture))
    {
        Fail(frame, "its sample does not decode");
        return false;
    }
    return true;
}

bool VideoFrameDecoder::Decode(size_t frame)
{
    m_Waiting = false;
    if (frame >= FrameCount())
        return false;
    if (frame == m_Decoded)
        return true;
    const VideoTrack& track = Track();
    const size_t sample = m_Frames[frame];
    size_t sync = sample;
    while (sync > 0 && !track.samples[sync].sync)
        --sync;
    // Read before Start(), which leaves a new decoder set to sample 0. With sync samples 0 and 30,
    // a frame at sample 35 can go on from next sample 32, but from 10 it restarts at 30.
    const bool running = m_Decoder != nullptr;
    if (!Start())
        return false;
    // Decoding goes on from where it is unless the sync sample is ahead of it, or the frame's
    // picture came out already or will not come (its sample was passed before this run).
    if (!running || m_NextSample <= sync || sample < m_RunStart || m_ShownInRun[sample] == m_Run)
        StartAt(sync);
    // Pictures of other frames pass through m_Picture below, so no frame counts as decoded until
    // the loop has found its own.
    m_Decoded = kNone;
    const size_t arrived = std::min(m_ArrivedSamples, track.firstMissingSample);
    for (;;)
    {
        bool shown = false;
        if (m_NextSample < arrived)
        {
            if (!DecodeSample(frame, m_NextSample++, shown))
                return false;
        }
        else if (arrived < track.firstMissingSample)
        {
            // The decoder and m_NextSample are kept, so the same call made later resumes here.
            m_Waiting = true;
            return false;
        }
        else if (!m_Decoder->Flush(shown, m_Picture) || !shown)
        {
            Fail(frame, "the decoder gave no picture for it");
            return false;
        }
        // Pictures passed on the way are marked too: asking for one of them later needs a new run.
        if (shown && m_Picture.sample < m_ShownInRun.size())
            m_ShownInRun[m_Picture.sample] = m_Run;
        if (shown && m_Picture.sample == sample)
            break;
        // For sample 10 this gives up once sample 43 has been fed without its picture coming out.
        if (m_NextSample > sample + 1 + size_t(kMostHeldPictures))
        {
            Fail(frame, "the decoder passed it by");
            return false;
        }
    }
    m_Decoded = frame;
    return true;
}
}  // namespace media
