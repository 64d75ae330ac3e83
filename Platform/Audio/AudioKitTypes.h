#pragma once
// The audio kit's vocabulary: result codes, mode flags, sound types and formats, handles and the
// records passed to sound and effect creation. The numbers are the ones the engine stores and passes.

#include <cstdint>

namespace audiokit
{
using Result = int;

constexpr Result kOk = 0;
constexpr Result kErrCouldNotSeek = 20;
constexpr Result kErrFileEof = 22;
constexpr Result kErrFileNotFound = 23;
// The output file could not be written (a full disk, a closed or read-only target).
constexpr Result kErrFileWrite = 24;
constexpr Result kErrFormat = 25;
constexpr Result kErrChannelAlloc = 2;
constexpr Result kErrInitialization = 30;
constexpr Result kErrInvalidHandle = 36;
constexpr Result kErrInvalidParam = 37;
constexpr Result kErrMemory = 43;
constexpr Result kErrNotReady = 54;
constexpr Result kErrOutputInit = 60;
constexpr Result kErrUnsupported = 77;

// The text of a result code; codes above 95 (and below 0) give "Unknown error.".
const char* ResultText(Result result);

// Mode flags of sounds and channels.
constexpr uint32_t kModeLoopOff = 0x1;
constexpr uint32_t kModeLoopNormal = 0x2;
constexpr uint32_t kMode2D = 0x8;
constexpr uint32_t kMode3D = 0x10;
constexpr uint32_t kModeSoftware = 0x40;
constexpr uint32_t kModeCreateStream = 0x80;
constexpr uint32_t kModeCreateSample = 0x100;
constexpr uint32_t kModeCreateCompressedSample = 0x200;
constexpr uint32_t kModeOpenUser = 0x400;
constexpr uint32_t kModeOpenMemory = 0x800;
constexpr uint32_t kModeOpenRaw = 0x1000;
constexpr uint32_t kModeAccurateTime = 0x4000;
constexpr uint32_t kModeMpegSearch = 0x8000;
constexpr uint32_t kModeWideName = 0x1000000;
constexpr uint32_t kModeCustomRolloff = 0x4000000;
constexpr uint32_t kModeOpenMemoryPoint = 0x10000000;

// Sound types.
constexpr int kSoundTypeUnknown = 0;
constexpr int kSoundTypeIT = 10;
constexpr int kSoundTypeMOD = 12;
constexpr int kSoundTypeMPEG = 13;
constexpr int kSoundTypeOggVorbis = 14;
constexpr int kSoundTypeRaw = 16;
constexpr int kSoundTypeS3M = 17;
constexpr int kSoundTypeUser = 19;
constexpr int kSoundTypeWAV = 20;
constexpr int kSoundTypeXM = 21;
constexpr int kSoundTypeHardwareCodec = 24;

// Sample formats.
constexpr int kFormatNone = 0;
constexpr int kFormatPCM8 = 1;
constexpr int kFormatPCM16 = 2;
constexpr int kFormatPCM24 = 3;
constexpr int kFormatPCM32 = 4;
constexpr int kFormatPCMFloat = 5;

// Outputs chosen before init. 2 always means no sound.
constexpr int kOutputAutoDetect = 0;
constexpr int kOutputNoSound = 2;
constexpr int kOutputWavWriter = 3;
constexpr int kOutputManual = 4;
constexpr int kOutputSDL = 5;

// Init flags. The profiling flag is accepted and ignored: this kit opens no port.
constexpr uint32_t kInitNormal = 0;
constexpr uint32_t kInitEnableProfile = 0x20;

// Speaker modes.
constexpr int kSpeakerModeRaw = 0;
constexpr int kSpeakerModeMono = 1;
constexpr int kSpeakerModeStereo = 2;
constexpr int kSpeakerModeQuad = 3;
constexpr int kSpeakerModeSurround = 4;
constexpr int kSpeakerMode5Point1 = 5;
constexpr int kSpeakerMode7Point1 = 6;
constexpr int kSpeakerModeMax = 7;

// Time units of lengths and positions.
constexpr uint32_t kTimeUnitMS = 1;
constexpr uint32_t kTimeUnitPCM = 2;
constexpr uint32_t kTimeUnitPCMBytes = 4;
constexpr uint32_t kTimeUnitRawBytes = 8;

// Effect types with a unit of our own.
constexpr int kDSPTypeLowPass = 3;
constexpr int kDSPTypeHighPass = 5;
constexpr int kDSPTypeEcho = 6;
constexpr int kDSPTypeDistortion = 8;
constexpr int kDSPTypeChorus = 12;
constexpr int kDSPTypeReverb = 17;

// Handles: 0 is none. A channel's handle carries a generation, so a channel that ended or was
// stolen answers kErrInvalidHandle instead of reaching a reused slot.
using Sound = uint64_t;
using Channel = uint64_t;
using ChannelGroup = uint64_t;
using DSP = uint64_t;
using Reverb = uint64_t;

struct Vector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// User file callbacks: open yields a handle and user data; the kit reads through them.
using FileOpenCallback = Result (*)(const char* name, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead,
                                    void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned position, void* userData);
// A user sound's samples (32-bit float, interleaved) are asked for through these.
using PCMReadCallback = Result (*)(Sound sound, void* data, unsigned dataBytes);
using PCMSetPositionCallback = Result (*)(Sound sound, int subsound, unsigned position, uint32_t timeUnit);

struct CreateSoundInfo
{
    int size = sizeof(CreateSoundInfo);
    unsigned length = 0;        // bytes of memory data, or of a user sound's samples
    unsigned fileOffset = 0;    // where the data starts in a file
    int numChannels = 0;        // raw and user sounds
    int defaultFrequency = 0;   // raw and user sounds
    int format = kFormatNone;   // raw and user sounds
    unsigned decodeBufferSize = 0;
    int suggestedSoundType = kSoundTypeUnknown;
    int decoderPolicy = 0;      // 0 hardware first, 1 software only
    PCMReadCallback pcmReadCallback = nullptr;
    PCMSetPositionCallback pcmSetPositionCallback = nullptr;
    FileOpenCallback fileOpen = nullptr;
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
    void* userData = nullptr;
};

// A custom effect: read gets N frames of interleaved float input of `channels` channels.
struct DSPState
{
    DSP unit = 0;
    void* userData = nullptr;
};
using DSPReadCallback = Result (*)(DSPState* state, const float* in, float* out, unsigned length, int inChannels,
                                   int outChannels);
struct DSPDescription
{
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// Reverb send of a channel (room level in millibels, -10000 silent).
struct ChannelReverbProperties
{
    int direct = 0;
    int room = 0;
    unsigned flags = 0;
};

// A reverb's properties: levels in millibels (-10000 silent), times in seconds, references in Hz,
// diffusion and density in percent.
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0f;
    int room = -10000;
    int roomHF = -10000;
    int roomLF = 0;
    float decayTime = 1.0f;
    float decayHFRatio = 1.0f;
    float decayLFRatio = 1.0f;
    int reflections = -10000;
    float reflectionsDelay = 0.0f;
    int reverb = -10000;
    float reverbDelay = 0.0f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 0.0f;
    float density = 0.0f;
    unsigned flags = 0x33F;
};

// Distance (in the listener's space) -> gain 0..1; the channel's user data names its owner.
using RolloffCallback = float (*)(Channel channel, void* channelUserData, float distance);
// Raised from System::update when the list of output devices changed (type 0).
using SystemCallback = Result (*)(int type, void* data1, void* data2);

// What init received from the platform; kept for tests to read, no effect here.
struct PlatformDriverData
{
    int category = 0;
    int speaker = 0;
    int mixing = 0;
};
}  // namespace audiokit
