#pragma once
// AudioClip (class 83): a sound asset. Its stored form holds the kit's sound type and sample format,
// whether it plays in 3D, the load mode and the encoded data; a clip stored for streaming (load
// mode 2) in a file with a streamed side file keeps only where its bytes lie there. From that the
// clip makes a sound of the audio kit: decoded at load, kept compressed, or streamed with one kit
// sound per concurrent play. Clips can also be made at run time from encoded bytes, from a web
// request (AudioClipWebFile.h) or from script callbacks that produce the samples.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ResourceImage.h"

class WWW;

class AudioClip : public NamedObject
{
public:
    static constexpr int kClassID = kAudioClipClassID;

    // Load modes ("m_Stream").
    enum
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromDisc = 2,
    };
    // Load states.
    enum
    {
        kLoaded = 0,
        kUnloaded = 3,
    };

    explicit AudioClip(MemoryLabel label) : NamedObject(label) {}
    ~AudioClip() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Sound types and formats outside the kit's numbers read as 0 (learned from the kit), load
    // modes outside 0..2 as 0.
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // With a kit sound, its length; otherwise the length set from code (0 for stored clips).
    float GetLength() const;
    void SetLength(float seconds) { m_Length = seconds; }

    // Copies the encoded bytes (`type` 0 lets the kit detect it) and makes the sound (Reload).
    bool InitFromMemory(const uint8_t* data, size_t size, bool is3D, int type, int format);
    bool InitFromMemory(const uint8_t* data, size_t size, bool is3D, bool useHardware, int loadMode,
                        bool fromWebRequest, int type, int format);
    // A clip played while (stream) or after its web request downloads. The type comes from the
    // URL's extension when 0; tracker files cannot stream and Ogg Vorbis is refused (errors logged).
    bool InitFromWebRequest(WWW& request, bool is3D, bool stream, bool compressed, int type);
    // A clip whose samples (32-bit float, interleaved) come from the reader method, called with a
    // float array to fill; the setter, when given, with the new position. The reader runs with the
    // manager's scratch array when the block matches its size. False when channels x samples x 4
    // bytes do not fit 32 bits, or for counts below 1.
    bool InitScriptFed(int samplesPerChannel, int channels, int frequency, bool is3D, bool stream,
                       ScriptingMethodRef reader, managed::Object* readerTarget, ScriptingMethodRef positionSetter,
                       managed::Object* setterTarget);

    // Releases every kit sound and makes the sound again; false without data or a running kit.
    // The type (when 0), format (when 0), channels, bits, frequency and 3D flag are then read back.
    bool Reload();
    // Web-request clips make their sound once enough has arrived; other clips are ready.
    bool EnsureReady();
    void ReleaseSounds();
    bool HasSound() const { return m_LoadState == kLoaded; }
    // A paused channel for one play, set to 3D or 2D as the clip; 0 when none could be made.
    audiokit::Channel CreateChannel();
    void Set3D(bool is3D);

    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBits() const { return m_Bits; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetLoadMode() const { return m_Stream; }
    bool Is3D() const { return m_3D; }
    bool UsesHardware() const { return m_UseHardware; }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    const StreamingInfo& GetStreamingInfo() const { return m_StreamInfo; }
    audiokit::Sound GetSound() const { return m_Sound; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    WWW* GetWebRequest() const { return m_WebRequest; }
    // The kit mode flags the sound is made with.
    uint32_t CalculateLoadMode() const;

    // "ogg" 14, "mp2"/"mp3" 13, "wav" 20, "it" 10, "xm" 21, "s3m" 17, "mod" 12 (any case), else 0.
    static int GetTypeFromExtension(const std::string& extension);
    static bool IsFormatSupported(const std::string& extension);

    // The script sample callbacks handed to the kit.
    static audiokit::Result ScriptPCMRead(audiokit::Sound sound, void* data, unsigned dataBytes);
    static audiokit::Result ScriptPCMSetPosition(audiokit::Sound sound, int subsound, unsigned position,
                                                 uint32_t timeUnit);

private:
    struct StreamInstance
    {
        audiokit::Sound sound = 0;
        audiokit::Channel channel = 0;
    };

    template <class TransferFunction>
    void TransferHeader(TransferFunction& transfer);
    audiokit::Sound MakeSound(uint32_t mode, bool allowHardware);
    audiokit::Channel CreateStreamChannel();
    void ReadBackFormat();
    bool IsStream() const { return (CalculateLoadMode() & audiokit::kModeCreateStream) != 0; }
    void ForgetWebRequest();
    void ReleaseScriptTargets();

    float m_Length = 0.0f;
    int m_Frequency = 0;
    int m_Type = audiokit::kSoundTypeUnknown;
    int m_Format = audiokit::kFormatNone;
    int m_Channels = 0;
    bool m_3D = false;
    bool m_UseHardware = false;
    int m_Bits = 0;
    std::vector<uint8_t> m_AudioData;
    int32_t m_Stream = kDecompressOnLoad;
    StreamingInfo m_StreamInfo;

    bool m_ScriptFed = false;
    int m_ScriptSampleCount = 0;
    bool m_ScriptStream = true;
    ScriptingMethodRef m_ScriptReader;
    ScriptingMethodRef m_ScriptPositionSetter;
    uint32_t m_ScriptReaderTarget = 0;  // strong handles
    uint32_t m_ScriptSetterTarget = 0;

    WWW* m_WebRequest = nullptr;
    bool m_FromWebRequest = false;
    bool m_StreamFromWeb = false;
    bool m_Compressed = false;

    audiokit::Sound m_Sound = 0;
    int m_LoadState = kUnloaded;
    std::vector<StreamInstance> m_StreamInstances;
};

void RegisterAudioClipClass();
