#pragma once
// AAC decoded by libavcodec's own decoder, through the loader (AvCodecLibrary.h): each sample (an
// access unit) in, its frames out as interleaved float. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace media
{
struct AvCodecCalls;

class AacDecoder
{
public:
    // Null, with the reason, when libavcodec is not there or refuses the configuration (an
    // AudioSpecificConfig).
    static std::unique_ptr<AacDecoder> Open(const std::vector<uint8_t>& config, std::string& reason);
    ~AacDecoder();
    AacDecoder(const AacDecoder&) = delete;
    AacDecoder& operator=(const AacDecoder&) = delete;

    // Appends the sample's frames to `frames`. False when it does not decode, or decodes to another
    // rate or number of channels than the first sample did (nothing is appended then).
    bool Decode(const uint8_t* sample, size_t size, std::vector<float>& frames);
    // Starts again as new (a seek): after libavcodec's flush the next sample does not decode as it
    // does in a decoder made for it, so this makes the decoder anew. False when it cannot be made
    // again (nothing decodes then).
    bool Restart();
    // As the first sample decoded gave them; 0 before.
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }

private:
    AacDecoder(const AvCodecCalls& calls, const std::vector<uint8_t>& config) : m_Calls(calls), m_Config(config) {}
    bool OpenContext();
    bool Append(const AVFrame& frame, std::vector<float>& frames);

    const AvCodecCalls& m_Calls;
    const std::vector<uint8_t> m_Config;
    AVCodecContext* m_Context = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    int m_SampleRate = 0;
    int m_Channels = 0;
};
}  // namespace media
