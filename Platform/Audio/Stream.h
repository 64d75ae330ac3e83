#pragma once
// A streamed sound: the stream thread decodes it ahead into a ring of frames, the mixer reads the
// ring. Each side takes the stream's own lock only to move frames in or out, never while decoding,
// so a slow decoder (or a script filling a user sound) never holds the mixer up.
//
// The ring holds the frames the channel will play next, in order; `base` is the sound frame of the
// ring's first frame since the last seek. A seek (or a restart) empties the ring and asks the
// thread to move the decoder; a chunk decoded across a seek is dropped. A looping stream's decoder
// goes back to the start when it reaches the end, so the ring runs on without a gap.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Audio/StreamDecoder.h"

namespace audiokit
{
class Stream
{
public:
    // `bytes` are the data the decoder reads, kept here (moving a vector keeps its buffer where it
    // is); empty for user sounds.
    Stream(std::vector<uint8_t> bytes, std::unique_ptr<StreamDecoder> decoder, size_t capacityFrames,
           size_t chunkFrames);

    int Channels() const { return m_Channels; }
    // The decoder's length, or the one learned at the end; 0 while not known.
    uint64_t LengthFrames() const;

    // ---- the mixer's side ----
    // Holds the ring still while the mixer reads from it.
    class ReadScope
    {
    public:
        explicit ReadScope(Stream& stream) : m_Stream(stream), m_Lock(stream.m_Mutex) {}
        size_t Available() const { return size_t(m_Stream.m_Write - m_Stream.m_Read); }
        bool Ended() const { return m_Stream.m_Ended; }
        // The i-th frame not yet consumed (i < Available()).
        const float* Frame(size_t i) const;
        void Consume(size_t frames);

    private:
        Stream& m_Stream;
        std::lock_guard<std::mutex> m_Lock;
    };
    // Plays from this sound frame next: the ring is kept when it already starts there untouched.
    void Restart(uint64_t frame);
    // The sound frame the mixer reads next.
    uint64_t Position() const;
    void SetLoop(bool loop);
    // Waits until `frames` frames are buffered (at most what the ring holds when full) or the stream
    // has ended;
    // false on time-out.
    bool WaitForFrames(size_t frames, int timeoutMilliseconds);
    // The sound was let go and the thread reads it no more: a mixer waiting for its frames goes on.
    void Close();

    // ---- the stream thread's side ----
    // Decodes one chunk into the ring when there is room, or carries out a seek; false when there
    // was nothing to do.
    bool Fill();

private:
    std::vector<uint8_t> m_Bytes;
    std::unique_ptr<StreamDecoder> m_Decoder;
    const int m_Channels;
    const size_t m_Capacity;  // frames
    const size_t m_Chunk;     // frames decoded at a time
    std::vector<float> m_ChunkBuffer;  // the thread's only
    uint64_t m_DecodePosition = 0;     // the thread's only: the decoder's next sound frame

    mutable std::mutex m_Mutex;
    std::condition_variable m_Filled;
    std::vector<float> m_Ring;
    uint64_t m_Read = 0, m_Write = 0;  // frames consumed and written since the last seek
    uint64_t m_Base = 0;
    uint64_t m_Epoch = 0;  // counts seeks
    uint64_t m_SeekTarget = 0;
    bool m_SeekPending = false;
    bool m_RewindPending = false;  // a loop switched on after the decoder had ended
    bool m_Ended = false;
    bool m_Closed = false;
    bool m_Loop = false;
    uint64_t m_LearnedLength = 0;
};
}  // namespace audiokit
