#include "Platform/Audio/CompressedDecoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audiokit
{
namespace
{
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadMemory(void* destination, size_t size, size_t count, void* source)
{
    MemorySource& memory = *static_cast<MemorySource*>(source);
    if (size == 0)
        return 0;
    const size_t elements = std::min(count, (memory.size - memory.position) / size);
    std::memcpy(destination, memory.data + memory.position, elements * size);
    memory.position += elements * size;
    return elements;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    MemorySource& memory = *static_cast<MemorySource*>(source);
    const ogg_int64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(memory.position) : ogg_int64_t(memory.size);
    const ogg_int64_t target = origin + offset;
    if (target < 0 || target > ogg_int64_t(memory.size))
        return -1;
    memory.position = size_t(target);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<MemorySource*>(source)->position); }
}  // namespace

Result DecodeOggVorbis(const uint8_t* data, size_t size, DecodedAudio& out)
{
    out = DecodedAudio();
    if (data == nullptr || size == 0)
        return kErrFormat;
    MemorySource memory{data, size, 0};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return kErrFormat;
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const long rate = info != nullptr ? info->rate : 0;
    Result result = channels >= 1 && channels <= 16 && rate >= 1 && rate <= 384000 ? kOk : kErrFormat;
    int section = 0;
    while (result == kOk)
    {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == OV_HOLE)
            continue;  // a gap in the data: play on
        if (frames <= 0)
        {
            if (frames < 0)
                result = kErrFormat;
            break;
        }
        const vorbis_info* current = ov_info(&file, section);
        if (current == nullptr || current->channels != channels)
            break;  // a chained stream with another layout ends the sound
        if (out.samples.size() + size_t(frames) * size_t(channels) > kMaxDecodedSamples)
        {
            result = kErrFormat;
            break;
        }
        const size_t at = out.samples.size();
        out.samples.resize(at + size_t(frames) * size_t(channels));
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out.samples[at + size_t(i) * size_t(channels) + size_t(c)] = pcm[c][i];
    }
    ov_clear(&file);
    if (result != kOk)
        out.samples.clear();
    return FinishCompressedDecode(kSoundTypeOggVorbis, channels, int(rate), out);
}
}  // namespace audiokit
