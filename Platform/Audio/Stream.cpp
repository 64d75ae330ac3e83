/*
 * Moves decoded frames through a ring whose counters, m_Read and m_Write, only grow between seeks
 * and are reduced modulo the capacity at each access. Fill takes its orders under the lock,
 * decodes into a private chunk without it, then locks again to publish. Restart and SetLoop never
 * touch the decoder: they leave flags for the next Fill, and m_Epoch tells a Fill in progress that
 * a seek has overtaken it.
 */
#include "Platform/Audio/Stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace audiokit
{
// Members initialise in declaration order, so m_Channels may read m_Decoder (which must not be
// null) and m_Chunk may clamp to m_Capacity. A capacity of 1 with chunks of 8 becomes 2 and 2.
Stream::Stream(std::vector<uint8_t> bytes, std::unique_ptr<StreamDecoder> decoder, size_t capacityFrames,
               size_t chunkFrames)
    : m_Bytes(std::move(bytes)),
      m_Decoder(std::move(decoder)),
      m_Channels(std::max(1, m_Decoder->Layout().channels)),
      m_Capacity(std::max<size_t>(capacityFrames, 2)),
      m_Chunk(std::clamp<size_t>(chunkFrames, 1, m_Capacity))
{
    m_ChunkBuffer.assign(m_Chunk * size_t(m_Channels), 0.0f);
    m_Ring.assign(m_Capacity * size_t(m_Channels), 0.0f);
}

uint64_t Stream::LengthFrames() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LearnedLength != 0 ? m_LearnedLength : m_Decoder->LengthFrames();
}

const float* Stream::ReadScope::Frame(size_t i) const
{
    // With capacity 8, m_Read 6 and i 3 this gives slot 1. The next frame may wrap, so the pointer
    // is good for one frame only.
    const uint64_t at = (m_Stream.m_Read + i) % m_Stream.m_Capacity;
    return m_Stream.m_Ring.data() + size_t(at) * size_t(m_Stream.m_Channels);
}

// Clamped because m_Read past m_Write would make the unsigned difference wrap to a huge count.
void Stream::ReadScope::Consume(size_t frames) { m_Stream.m_Read += std::min<uint64_t>(frames, Available()); }

void Stream::Restart(uint64_t frame)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Read == 0 && m_Base == frame && !m_RewindPending)
        return;  // already there: keep what is buffered
    m_Read = m_Write = 0;
    m_Base = frame;
    m_SeekTarget = frame;
    m_SeekPending = true;
    m_RewindPending = false;
    m_Ended = false;
    ++m_Epoch;
}

uint64_t Stream::Position() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Repeats LengthFrames() instead of calling it, since that would lock the non-recursive mutex
    // twice.
    const uint64_t length = m_LearnedLength != 0 ? m_LearnedLength : m_Decoder->LengthFrames();
    const uint64_t position = m_Base + m_Read;
    // Base 900 plus 250 read in a 1000-frame loop is frame 150; an unknown length (0) must not
    // reach the modulo.
    return m_Loop && length > 0 ? position % length : position;
}

void Stream::SetLoop(bool loop)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Loop = loop;
    if (loop && m_Ended)
    {
        // The decoder stopped at the end: go on from the start.
        m_Ended = false;
        // Unlike Restart, this keeps the counters and the buffered tail, so the start follows
        // straight after it.
        m_RewindPending = true;
    }
}

bool Stream::WaitForFrames(size_t frames, int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The thread fills in whole chunks, so the ring may stop short of full by less than one.
    const uint64_t wanted = std::min<uint64_t>(frames, m_Capacity - m_Chunk + 1);
    // With capacity 100 and chunk 30 at most 71 is awaited: at 70 another chunk still fits, at 71
    // Fill stops.
    return m_Filled.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                             [&] { return m_Ended || m_Closed || m_Write - m_Read >= wanted; });
}

void Stream::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Closed = true;
    }
    m_Filled.notify_all();
}

bool Stream::Fill()
{
    uint64_t epoch = 0, seekTarget = 0;
    bool seek = false, rewind = false, loop = false;
    size_t room = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        seek = m_SeekPending;
        rewind = m_RewindPending;
        m_SeekPending = m_RewindPending = false;
        seekTarget = m_SeekTarget;
        epoch = m_Epoch;
        loop = m_Loop;
        room = m_Capacity - size_t(m_Write - m_Read);
        // Chunks keep their size (a user sound's reader gets the same count each time).
        if (!seek && !rewind && (m_Ended || room < m_Chunk))
            return false;
    }
    bool ended = false;
    if (seek || rewind)
    {
        const uint64_t target = seek ? seekTarget : 0;
        ended = !m_Decoder->Seek(target);
        m_DecodePosition = target;
    }
    size_t got = 0;
    const size_t want = std::min(room, m_Chunk);
    if (!ended)
    {
        got = m_Decoder->Read(m_ChunkBuffer.data(), want);
        // Nothing is learned at position 0, because a length of 0 means unknown.
        if (got == 0 && !m_Decoder->Failed() && m_DecodePosition > 0)
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_LearnedLength = m_DecodePosition;
            }
            // A looping stream goes on from the start.
            if (loop && m_Decoder->Seek(0))
            {
                m_DecodePosition = 0;
                got = m_Decoder->Read(m_ChunkBuffer.data(), want);
            }
        }
        ended = got == 0;
    }
    m_DecodePosition += got;

    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returning true makes the stream thread pass again, which carries out the new seek.
    if (epoch != m_Epoch)
        return true;  // a seek came while decoding: this chunk is not wanted
    const size_t channels = size_t(m_Channels);
    for (size_t i = 0; i < got; ++i)
    {
        // The room measured earlier still holds: without a seek, the mixer can only have freed
        // more.
        const size_t at = size_t((m_Write + i) % m_Capacity);
        std::memcpy(m_Ring.data() + at * channels, m_ChunkBuffer.data() + i * channels, channels * sizeof(float));
    }
    m_Write += got;
    m_Ended = m_Ended || ended;
    m_Filled.notify_all();
    return true;
}
}  // namespace audiokit
