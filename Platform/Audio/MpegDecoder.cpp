#include "Platform/Audio/CompressedDecoders.h"

#include <mpg123.h>

#include <memory>

namespace audiokit
{
namespace
{
struct HandleDeleter
{
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// Decodes to 32-bit float at the stream's own rate and channel count.
std::unique_ptr<mpg123_handle, HandleDeleter> OpenFloatDecoder()
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, 4096, 0.0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return nullptr;
    return handle;
}
}  // namespace

Result DecodeMpeg(const uint8_t* data, size_t size, DecodedAudio& out)
{
    out = DecodedAudio();
    if (data == nullptr || size == 0)
        return kErrFormat;
    auto handle = OpenFloatDecoder();
    if (!handle || mpg123_feed(handle.get(), data, size) != MPG123_OK)
        return kErrFormat;
    float block[4608];
    long rate = 0;
    int channels = 0, encoding = 0;
    for (;;)
    {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), block, sizeof(block), &done);
        if (result == MPG123_NEW_FORMAT)
        {
            long newRate = 0;
            int newChannels = 0;
            mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
            // A stream that changes its layout midway is not one sound.
            if (channels != 0 && (newRate != rate || newChannels != channels))
                break;
            rate = newRate;
            channels = newChannels;
            continue;
        }
        const size_t samples = done / sizeof(float);
        if (samples > 0)
        {
            if (out.samples.size() + samples > kMaxDecodedSamples)
            {
                out = DecodedAudio();
                return kErrFormat;
            }
            out.samples.insert(out.samples.end(), block, block + samples);
        }
        if (result != MPG123_OK)
            break;  // the data ran out, the track ended, or an error
    }
    return FinishCompressedDecode(kSoundTypeMPEG, channels, int(rate), out);
}
}  // namespace audiokit
