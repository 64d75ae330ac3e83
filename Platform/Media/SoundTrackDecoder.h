#pragma once
// A movie's AAC sound track decoded onto the movie's timeline: frame f of it is heard at f / rate
// seconds. Silence before the track starts (its leading empty edits) and past its end; the track's
// own time from its edit list's media start on (the encoder's priming before it is dropped, as
// ffmpeg drops it), and no longer than the edit shows it. Samples are placed by their decode times,
// so a sample that does not decode is as long a silence, and the sound stays in step; one whose
// bytes have not arrived yet (a movie still arriving) is silence until they have.
// What is read is always what an unbroken decode from the start gives, ffmpeg's, to the bit: the
// decoder carries state from each sample on to later ones (a decode begun a few samples before the
// place still differs there by a level or two), so a move forward decodes on to where it lands,
// and a move back further than the last second or so read decodes again from the start. One
// thread at a time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Media/AacDecoder.h"

namespace media
{
struct MovieFile;
struct SoundTrack;

class SoundTrackDecoder
{
public:
    // Null, logged once for the file, when the movie's sound cannot be heard here: none, no
    // libavcodec, or a first sample that does not decode.
    static std::unique_ptr<SoundTrackDecoder> Open(std::shared_ptr<const MovieFile> movie);

    int SampleRate() const { return m_Decoder->SampleRate(); }
    int Channels() const { return m_Decoder->Channels(); }
    // The frame after the last that is heard.
    uint64_t LengthFrames() const { return m_End; }
    // The next frames read are those from this one.
    void Seek(uint64_t frame);
    // The next `count` frames, interleaved, into `out`.
    void Read(float* out, size_t count);
    // Whether a sample's bytes were not there when read, since this was asked last (any thread).
    bool MissedBytes();

private:
    SoundTrackDecoder(std::shared_ptr<const MovieFile> movie, std::unique_ptr<AacDecoder> decoder);
    // A sample's first frame, in the decoder's frames from the track's start.
    int64_t StartOf(size_t sample) const;
    // The decoder starts again at the first sample.
    void StartAgain();
    // Lets go of the frames waiting that lie well before the track's frame.
    void Forget(int64_t trackFrame);
    // Decodes the next sample into the frames waiting; false past the last.
    bool DecodeNext();

    std::shared_ptr<const MovieFile> m_Movie;
    const SoundTrack& m_Track;
    std::unique_ptr<AacDecoder> m_Decoder;
    // On the timeline: the track's first frame heard, and the frame after its last.
    uint64_t m_Lead = 0;
    uint64_t m_End = 0;
    // The track's frame heard first.
    int64_t m_MediaStart = 0;
    // The timeline's next frame; the waiting frames are the track's from m_WaitingStart on, and
    // silence before them is known from m_KnownFrom on (a gap between two samples).
    uint64_t m_Next = 0;
    size_t m_NextSample = 0;
    int64_t m_WaitingStart = 0;
    int64_t m_KnownFrom = 0;
    std::vector<float> m_Waiting;
    std::vector<uint8_t> m_Bytes;
    std::atomic<bool> m_MissedBytes{false};
};
}  // namespace media
