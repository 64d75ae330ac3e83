#pragma once
// VertexData: the vertex store of a mesh. Up to six channels (position,
// normal, colour, two texture coordinate sets, tangent) placed into up to
// four streams that lie one after another in one buffer; each stream starts
// at a multiple of 16 and packs its channels in channel order. Readers walk a
// channel through a strided iterator. The buffer has 16 spare bytes at its
// end and is zero when made.

#include <cstddef>
#include <cstdint>

enum VertexChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

enum VertexChannelMask : uint32_t
{
    kPositionChannelMask = 1u << kShaderChannelVertex,
    kNormalChannelMask = 1u << kShaderChannelNormal,
    kColorChannelMask = 1u << kShaderChannelColor,
    kTexCoord0ChannelMask = 1u << kShaderChannelTexCoord0,
    kTexCoord1ChannelMask = 1u << kShaderChannelTexCoord1,
    kTangentChannelMask = 1u << kShaderChannelTangent,
    kAllChannelsMask = 0x3F,
};

enum ChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
};

// Bytes per component of a format.
int GetChannelFormatSize(int format);

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent

    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};

enum
{
    kMaxVertexStreams = 4,
};

// The channel mask of each stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

extern const VertexStreamsLayout kSingleStreamLayout;
extern const VertexStreamsLayout kSkinnedStreamLayout;

struct ChannelFormatPair
{
    uint8_t format;
    uint8_t dimension;
};

// One (format, dimension) per channel.
struct VertexChannelFormats
{
    ChannelFormatPair channels[kShaderChannelCount];
};

extern const VertexChannelFormats kFullPrecisionFormats;

// A channel's element of the first vertex and the bytes to the next; a null
// pointer stands for an absent channel.
struct StrideIterator
{
    uint8_t* pointer = nullptr;
    int stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // The layout for these channels and vertices; the buffer is not touched.
    void UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& layout,
                       const VertexChannelFormats& formats);
    // A new layout over a buffer that keeps the data of the channels present
    // before and after (converted where the formats differ) for the vertices
    // both counts hold; new channels and vertices are zero.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                const VertexChannelFormats& formats);
    void Deallocate();
    void Swap(VertexData& other);

    StrideIterator MakeChannelIterator(VertexChannel channel) const;
    // One past the last vertex; null for an absent channel.
    uint8_t* MakeEndIterator(VertexChannel channel) const;

    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(VertexChannel channel) const { return m_Channels[channel].IsValid(); }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    size_t GetVertexSize() const { return m_VertexSize; }
    VertexChannelFormats GetChannelFormats() const;

private:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    size_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};

// A zeroed buffer of size + 16 bytes.
uint8_t* AllocateVertexData(uint32_t size);
void FreeVertexData(uint8_t* data);

// Copies the channels of the mask for count vertices between two layouts,
// converting half and byte components to floats; other conversions are
// logged and skip their channel.
void CopyChannels(uint32_t count, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination);
