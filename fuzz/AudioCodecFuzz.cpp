// The audio kit's decoders over arbitrary bytes: byte 0 picks the suggested sound type, byte 1 the
// chunk size of the user file callbacks (the path web downloads take), byte 2 how many chunks are
// there before the data counts as not ready yet. The sound is made from memory and through the
// callbacks; whatever decodes is mixed for a block and released.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Platform/Audio/System.h"

using namespace audiokit;

namespace
{
const int kTypes[] = {kSoundTypeUnknown, kSoundTypeIT, kSoundTypeMOD, kSoundTypeMPEG, kSoundTypeOggVorbis,
                      kSoundTypeRaw, kSoundTypeS3M, kSoundTypeWAV, kSoundTypeXM, kSoundTypeHardwareCodec};

struct Download
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t chunk = 1;
    size_t arrived = 0;
    size_t position = 0;
};
Download g_Download;

Result Open(const char*, unsigned* fileSize, void** handle, void** userData)
{
    if (g_Download.arrived == 0)
        return kErrNotReady;
    *fileSize = unsigned(g_Download.size);
    *handle = &g_Download;
    *userData = nullptr;
    return kOk;
}
Result Close(void* handle, void*) { return handle ? kOk : kErrInvalidParam; }
Result Read(void* handle, void* buffer, unsigned bytes, unsigned* read, void*)
{
    auto* d = static_cast<Download*>(handle);
    d->arrived = std::min(d->size, d->arrived + d->chunk);  // more arrives with every read
    if (d->position > d->arrived)
        return kErrNotReady;
    const size_t n = std::min<size_t>({bytes, d->chunk, d->arrived - d->position});
    std::memcpy(buffer, d->data + d->position, n);
    d->position += n;
    *read = unsigned(n);
    return d->position >= d->size ? kErrFileEof : kOk;
}
Result Seek(void* handle, unsigned position, void*)
{
    auto* d = static_cast<Download*>(handle);
    if (position > d->arrived)
        return kErrCouldNotSeek;
    d->position = position;
    return kOk;
}

System& Kit()
{
    static std::unique_ptr<System> system = [] {
        auto s = CreateSoftwareSystem();
        s->setOutput(kOutputManual);
        s->setDSPBufferSize(256, 4);
        s->init(4, kInitNormal, nullptr);
        return s;
    }();
    return *system;
}

void PlayAndRelease(System& system, Sound sound)
{
    Channel channel = 0;
    if (system.playSound(sound, false, &channel) == kOk)
    {
        float out[512];
        system.mix(out, 256);
    }
    system.soundRelease(sound);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const size_t chunk = 1 + data[1] * 64;
    const size_t ready = data[2] % 4;
    const uint8_t shape = data[1], rate = data[2];
    data += 3;
    size -= 3;
    System& system = Kit();

    CreateSoundInfo info;
    info.length = unsigned(size);
    info.suggestedSoundType = type;
    info.format = 1 + shape % 5;  // for raw data
    info.numChannels = 1 + rate % 8;
    info.defaultFrequency = 8000 + rate * 100;
    Sound sound = 0;
    if (system.createSound(reinterpret_cast<const char*>(data), kModeOpenMemory | kMode3D, &info, &sound) == kOk)
        PlayAndRelease(system, sound);

    g_Download = Download();
    g_Download.data = data;
    g_Download.size = size;
    g_Download.chunk = chunk;
    g_Download.arrived = std::min(size, ready * chunk);
    CreateSoundInfo fileInfo = info;
    fileInfo.length = 0;
    fileInfo.fileOpen = Open;
    fileInfo.fileClose = Close;
    fileInfo.fileRead = Read;
    fileInfo.fileSeek = Seek;
    if (system.createSound("download", kModeCreateStream | kMode2D, &fileInfo, &sound) == kOk)
        PlayAndRelease(system, sound);
    return 0;
}
