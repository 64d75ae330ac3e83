/*
 * Decodes an MPEG stream held in memory to float frames through libmpg123's feed mode. Open feeds
 * all the data and fixes the layout from the first format report; Read then drains one decoded
 * block after another into the caller's buffer. Seek builds a new handle and decodes forward, so
 * its cost grows with the target frame. The bytes are kept by pointer and fed again on each Seek,
 * so they must outlive the decoder.
 */
#include "Platform/Audio/StreamDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace audiokit
{
namespace
{
struct HandleDeleter
{
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Decodes to 32-bit float at the stream's own rate and channel count, fed the whole data.
Handle OpenFloatDecoder(const uint8_t* data, size_t size)
{
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    // Gapless mode trims the encoder's delay and padding when the stream's tag gives them.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, 4096, 0.0);
    // Clearing the format table and then allowing float alone is what lets m_Block be read as
    // floats. Any rate the library lists is accepted, in mono or stereo.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return nullptr;
    mpg123_set_filesize(handle.get(), off_t(size));  // lets it estimate the length without a tag
    if (mpg123_feed(handle.get(), data, size) != MPG123_OK)
        return nullptr;
    return handle;
}

class MpegDecoder final : public StreamDecoder
{
public:
    MpegDecoder(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Open()
    {
        m_Handle = OpenFloatDecoder(m_Data, m_Size);
        if (!m_Handle)
            return false;
        // The first read reports the layout.
        size_t done = 0;
        const int result = mpg123_read(m_Handle.get(), m_Block, sizeof(m_Block), &done);
        // Data in which no MPEG frame is found gives another code, and opening fails.
        if (result != MPG123_NEW_FORMAT)
            return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(m_Handle.get(), &rate, &channels, &encoding);
        if (channels < 1 || rate < 1)
            return false;
        m_Layout.type = kSoundTypeMPEG;
        m_Layout.format = kFormatPCM16;
        m_Layout.bits = 16;
        m_Layout.channels = channels;
        m_Layout.frequency = int(rate);
        const off_t length = mpg123_length(m_Handle.get());
        // An error or an unknown length is stored as 0.
        m_Length = length > 0 ? uint64_t(length) : 0;
        return true;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t channels = size_t(m_Layout.channels);
        size_t written = 0;
        while (written < frames)
        {
            if (m_BlockAt < m_BlockSamples)
            {
                // Block positions count floats, the request counts frames. In stereo a full block
                // holds 2304 frames, so a request for 3000 takes 2304 from one block and 696 from
                // the next.
                const size_t n = std::min((m_BlockSamples - m_BlockAt) / channels, frames - written);
                std::memcpy(out + written * channels, m_Block + m_BlockAt, n * channels * sizeof(float));
                m_BlockAt += n * channels;
                written += n;
                continue;
            }
            if (m_Ended)
                break;
            size_t done = 0;
            const int result = mpg123_read(m_Handle.get(), m_Block, sizeof(m_Block), &done);
            if (result == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int newChannels = 0, encoding = 0;
                mpg123_getformat(m_Handle.get(), &rate, &newChannels, &encoding);
                // A stream that changes its layout midway is not one sound.
                m_Ended = rate != m_Layout.frequency || newChannels != m_Layout.channels;
                continue;
            }
            m_BlockAt = 0;
            // Rounds down to whole frames, so the division by channels above never leaves a
            // remainder.
            m_BlockSamples = done / sizeof(float) / channels * channels;
            // The last read can deliver samples together with the end code. The loop tests the
            // block before m_Ended, so those samples still go out.
            if (result != MPG123_OK)
                m_Ended = true;  // the data ran out, the track ended, or an error
        }
        return written;
    }

    bool Seek(uint64_t frame) override
    {
        // Feed mode cannot jump back: start again and decode up to the frame.
        m_Handle = OpenFloatDecoder(m_Data, m_Size);
        // Samples left from the old handle must be dropped, or Read would play them first.
        m_BlockAt = m_BlockSamples = 0;
        m_Ended = !m_Handle;
        if (!m_Handle)
            return false;
        size_t done = 0;
        // A new handle reports its format before any samples; that report is consumed here, as in
        // Open.
        if (mpg123_read(m_Handle.get(), m_Block, sizeof(m_Block), &done) != MPG123_NEW_FORMAT)
            return false;
        return frame == 0 || SkipFrames(*this, frame);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    Handle m_Handle;
    float m_Block[4608];
    size_t m_BlockAt = 0, m_BlockSamples = 0;
    bool m_Ended = false;
};
}  // namespace

std::unique_ptr<StreamDecoder> OpenMpegDecoder(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    auto decoder = std::make_unique<MpegDecoder>(data, size);
    if (!decoder->Open())
        return nullptr;
    return decoder;
}
}  // namespace audiokit
