/*
 * Decodes an Ogg Vorbis stream held in memory through vorbisfile, which pulls bytes by stdio-like
 * callbacks working on a shared cursor. Open fixes the layout, Read turns the library's separate
 * channel arrays into interleaved frames, and Seek clears the end state before moving. The bytes
 * are not copied, so they must outlive the decoder.
 */
#include "Platform/Audio/StreamDecoder.h"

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

// Follows fread: it delivers whole elements and returns their number. With 23 bytes left, a
// request for 10 elements of 4 bytes gives 5 and moves the cursor by 20.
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
    // The end itself is a valid target, since vorbisfile seeks there to measure the stream. The
    // cursor can never pass size, so the subtraction in ReadMemory cannot wrap.
    if (target < 0 || target > ogg_int64_t(memory.size))
        return -1;
    memory.position = size_t(target);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<MemorySource*>(source)->position); }

class OggVorbisDecoder final : public StreamDecoder
{
public:
    OggVorbisDecoder(const uint8_t* data, size_t size) : m_Memory{data, size, 0} {}
    ~OggVorbisDecoder() override
    {
        // A failed open is cleaned up by vorbisfile itself, so only an opened file is cleared.
        if (m_Open)
            ov_clear(&m_File);
    }

    bool Open()
    {
        // The null entry is the close callback: the memory belongs to the caller.
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        if (ov_open_callbacks(&m_Memory, &m_File, nullptr, 0, callbacks) != 0)
            return false;
        // Set before the layout checks, so that the destructor also frees a file whose layout is
        // refused.
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 16 || info->rate < 1 || info->rate > 384000)
            return false;
        m_Layout.type = kSoundTypeOggVorbis;
        m_Layout.format = kFormatPCM16;
        m_Layout.bits = 16;
        m_Layout.channels = info->channels;
        m_Layout.frequency = int(info->rate);
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        m_Length = total > 0 ? uint64_t(total) : 0;
        return true;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t channels = size_t(m_Layout.channels);
        size_t written = 0;
        while (written < frames && !m_Ended)
        {
            float** pcm = nullptr;
            int section = 0;
            // The library may return fewer frames than asked, hence the loop. The cap of 4096 also
            // keeps the cast to int in range.
            const long got = ov_read_float(&m_File, &pcm, int(std::min<size_t>(frames - written, 4096)), &section);
            if (got == OV_HOLE)
                continue;  // a gap in the data: play on
            if (got <= 0)
            {
                m_Failed = got < 0;
                m_Ended = true;
                break;
            }
            const vorbis_info* current = ov_info(&m_File, section);
            if (current == nullptr || current->channels != m_Layout.channels)
            {
                m_Ended = true;  // a chained stream with another layout ends the sound
                break;
            }
            for (long i = 0; i < got; ++i)
                for (size_t c = 0; c < channels; ++c)
                    out[(written + size_t(i)) * channels + c] = pcm[c][i];
            written += size_t(got);
        }
        return written;
    }

    bool Seek(uint64_t frame) override
    {
        // Without this reset, a Read after the end had been reached would return nothing.
        m_Ended = m_Failed = false;
        return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0;
    }

private:
    // m_File holds a pointer to this cursor from Open on, so the object must stay at one address.
    MemorySource m_Memory;
    OggVorbis_File m_File{};
    bool m_Open = false;
    bool m_Ended = false;
};
}  // namespace

std::unique_ptr<StreamDecoder> OpenOggVorbisDecoder(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    auto decoder = std::make_unique<OggVorbisDecoder>(data, size);
    if (!decoder->Open())
        return nullptr;
    return decoder;
}
}  // namespace audiokit
