#include "Platform/Media/SoundTrackDecoder.h"

#include <algorithm>
#include <cmath>

#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
// Frames already read that are kept, so a move back by less than this (a correction of the sound's
// place) decodes nothing again.
constexpr int64_t kKeptFrames = 1 << 16;

void Silence(float* out, size_t frames, int channels) { std::fill(out, out + frames * size_t(channels), 0.0f); }

// Whether the sample's bytes, read into `bytes`, are all there.
bool ReadSample(const MovieFile& movie, const VideoSample& sample, std::vector<uint8_t>& bytes)
{
    bytes.resize(sample.size);
    return movie.source->Read(sample.offset, sample.size, bytes.data());
}
}  // namespace

std::unique_ptr<SoundTrackDecoder> SoundTrackDecoder::Open(std::shared_ptr<const MovieFile> movie)
{
    if (movie == nullptr)
        return nullptr;
    const SoundTrack* track = movie->sound.get();
    if (track == nullptr)
    {
        if (movie->audioTrackCount > 0)
            LogMediaFault(movie->source->Name(), MediaFault::kSoundSkipped, "its sound is not AAC; it is not heard");
        return nullptr;
    }
    if (track->firstMissingSample == 0)
        return nullptr;
    std::string reason;
    std::unique_ptr<AacDecoder> decoder = AacDecoder::Open(track->decoderConfig, reason);
    // The first sample tells the rate and the channels the decoder gives.
    std::vector<uint8_t> bytes;
    std::vector<float> frames;
    if (decoder != nullptr && !(ReadSample(*movie, track->samples.front(), bytes) &&
                                decoder->Decode(bytes.data(), bytes.size(), frames) && decoder->SampleRate() > 0))
        reason = "its first AAC sample does not decode";
    if (!reason.empty())
    {
        LogMediaFault(movie->source->Name(), MediaFault::kSoundSkipped, "its sound is not heard: " + reason);
        return nullptr;
    }
    if (!decoder->Restart())
        return nullptr;
    return std::unique_ptr<SoundTrackDecoder>(new SoundTrackDecoder(std::move(movie), std::move(decoder)));
}

SoundTrackDecoder::SoundTrackDecoder(std::shared_ptr<const MovieFile> movie, std::unique_ptr<AacDecoder> decoder)
    : m_Movie(std::move(movie)), m_Track(*m_Movie->sound), m_Decoder(std::move(decoder))
{
    const int rate = m_Decoder->SampleRate();
    m_Lead = uint64_t(std::llround(m_Track.leadSeconds * rate));
    m_MediaStart = int64_t(__int128(m_Track.mediaStart) * rate / m_Track.timescale);
    const VideoSample& last = m_Track.samples[m_Track.firstMissingSample - 1];
    const int64_t trackEnd = int64_t(__int128(last.decodeTime + int64_t(last.duration)) * rate / m_Track.timescale);
    int64_t heard = std::max<int64_t>(0, trackEnd - m_MediaStart);
    if (m_Track.shownSeconds > 0.0)
        heard = std::min<int64_t>(heard, std::llround(m_Track.shownSeconds * rate));
    m_End = m_Lead + uint64_t(heard);
    m_WaitingStart = m_KnownFrom = StartOf(0);
}

int64_t SoundTrackDecoder::StartOf(size_t sample) const
{
    return int64_t(__int128(m_Track.samples[sample].decodeTime) * m_Decoder->SampleRate() / m_Track.timescale);
}

void SoundTrackDecoder::Seek(uint64_t frame) { m_Next = frame; }

bool SoundTrackDecoder::MissedBytes() { return m_MissedBytes.exchange(false); }

void SoundTrackDecoder::StartAgain()
{
    m_Decoder->Restart();
    m_NextSample = 0;
    m_Waiting.clear();
    m_WaitingStart = m_KnownFrom = StartOf(0);
}

void SoundTrackDecoder::Forget(int64_t trackFrame)
{
    const int64_t unused = trackFrame - kKeptFrames - m_WaitingStart;
    const size_t waiting = m_Waiting.size() / size_t(Channels());
    if (unused <= 0 || waiting == 0)
        return;
    const size_t dropped = std::min(size_t(unused), waiting);
    m_Waiting.erase(m_Waiting.begin(), m_Waiting.begin() + std::ptrdiff_t(dropped * size_t(Channels())));
    m_WaitingStart += int64_t(dropped);
    m_KnownFrom = m_WaitingStart;
}

bool SoundTrackDecoder::DecodeNext()
{
    if (m_NextSample >= m_Track.firstMissingSample)
        return false;
    const size_t channels = size_t(Channels());
    const size_t index = m_NextSample++;
    const int64_t start = StartOf(index);
    const int64_t waitingEnd = m_WaitingStart + int64_t(m_Waiting.size() / channels);
    // The sample's frames go where its decode time puts them: after a silence as long as the gap
    // before it (one longer than what is kept is no real file's: nothing is held for it), or over
    // what the sample before gave past it.
    if (start < m_WaitingStart || start - waitingEnd > kKeptFrames)
    {
        m_Waiting.clear();
        m_KnownFrom = std::min(start, waitingEnd);
        m_WaitingStart = start;
    }
    if (!ReadSample(*m_Movie, m_Track.samples[index], m_Bytes))
    {
        // Not arrived yet: silent for now, and decoded once it has, the decoder's state unbroken.
        --m_NextSample;
        m_MissedBytes.store(true);
        return false;
    }
    m_Waiting.resize(size_t(start - m_WaitingStart) * channels, 0.0f);
    if (!m_Decoder->Decode(m_Bytes.data(), m_Bytes.size(), m_Waiting))
        LogMediaFault(m_Movie->source->Name(), MediaFault::kUndecodable,
                      "its sound's sample " + std::to_string(index) + " does not decode; it is silent there");
    return true;
}

void SoundTrackDecoder::Read(float* out, size_t count)
{
    const int channels = Channels();
    while (count > 0)
    {
        size_t frames = count;
        if (m_Next < m_Lead || m_Next >= m_End)
        {
            frames = m_Next < m_Lead ? size_t(std::min<uint64_t>(count, m_Lead - m_Next)) : count;
            Silence(out, frames, channels);
        }
        else
        {
            const int64_t want = m_MediaStart + int64_t(m_Next - m_Lead);
            // Back past what is kept: only a decode from the start gives what an unbroken one does.
            if (want < m_KnownFrom && m_NextSample > 0)
                StartAgain();
            Forget(want);
            const int64_t waitingEnd = m_WaitingStart + int64_t(m_Waiting.size() / size_t(channels));
            if (want >= waitingEnd && DecodeNext())
                continue;
            frames = size_t(std::min<uint64_t>(count, m_End - m_Next));
            if (want < m_WaitingStart || want >= waitingEnd)
            {
                // Before the first sample, in a gap between two, past the last, or not arrived yet.
                if (want < m_WaitingStart)
                    frames = size_t(std::min<int64_t>(int64_t(frames), m_WaitingStart - want));
                Silence(out, frames, channels);
            }
            else
            {
                frames = size_t(std::min<int64_t>(int64_t(frames), waitingEnd - want));
                const float* from = m_Waiting.data() + size_t(want - m_WaitingStart) * size_t(channels);
                std::copy(from, from + frames * size_t(channels), out);
            }
        }
        out += frames * size_t(channels);
        count -= frames;
        m_Next += frames;
    }
}
}  // namespace media
