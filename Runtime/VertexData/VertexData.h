#pragma once
// VertexData: the vertex store of a mesh, and the record the graphics device
// reads vertices from. Up to six channels placed into up to four streams that
// lie one after another in one buffer; each stream starts at a multiple of 16
// and packs its channels in channel order. Readers walk a channel through a
// strided iterator. An owned buffer has 16 spare bytes at its end and is zero
// when made; a view points at bytes someone else owns.

#include <cstddef>
#include <cstdint>

#include "Runtime/VertexData/VertexFormat.h"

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
    VertexData(VertexData&& other) noexcept { Swap(other); }
    VertexData& operator=(VertexData&& other) noexcept;

    // The layout for these channels and vertices; the buffer is not touched.
    void UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& layout,
                       const VertexChannelFormats& formats);
    // A new layout over a buffer that keeps the data of the channels present
    // before and after (converted where the formats differ) for the vertices
    // both counts hold; new channels and vertices are zero.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                const VertexChannelFormats& formats);
    // As Resize, for a caller that writes every byte of the new vertices and channels before
    // anything reads them: those bytes are left as they are instead of being zeroed first.
    void ResizeForOverwrite(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                            const VertexChannelFormats& formats);
    // Frees an owned buffer (a view just forgets its bytes); the layout stays.
    void Deallocate();
    void Swap(VertexData& other);

    // A view over bytes owned elsewhere, laid out as the records say; the data
    // size covers every stream's vertices.
    void SetView(const ChannelInfo channels[kVertexChannelCount], const StreamInfo streams[kMaxVertexStreams],
                 uint32_t vertexCount, const uint8_t* data);

    StrideIterator MakeChannelIterator(int channel) const;
    // One past the last vertex; null for an absent channel.
    uint8_t* MakeEndIterator(int channel) const;

    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return m_Channels[channel].IsValid(); }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    size_t GetVertexSize() const { return m_VertexSize; }
    VertexChannelFormats GetChannelFormats() const;
    // Each stream's channel mask lies inside the layout's.
    bool ConformsToStreams(const VertexStreamsLayout& layout) const;
    // Every present channel has exactly the given format and dimension.
    bool HasFormats(const VertexChannelFormats& formats) const;

    // The stored form in the type-tree, read, write and remap kinds. A read
    // that finds format codes above 3, dimensions above 4, a stride past 255
    // bytes or fewer data bytes than the layout needs leaves the store empty
    // and IsStoredFormRefused answers true until the next read.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    bool IsStoredFormRefused() const { return m_StoredFormRefused; }

private:
    void Reset();
    void ResizeBuffer(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                      const VertexChannelFormats& formats, bool zeroNewBytes);

    ChannelInfo m_Channels[kVertexChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    size_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_OwnsData = true;
    bool m_StoredFormRefused = false;
};

// A zeroed buffer of size + 16 bytes, aligned to 32.
uint8_t* AllocateVertexData(uint32_t size);
// The same buffer with only its 16 spare bytes zeroed, for a caller that writes the rest.
uint8_t* AllocateVertexDataForOverwrite(uint32_t size);
void FreeVertexData(uint8_t* data);

// Copies the channels of the mask for count vertices between two layouts,
// converting half and byte components to floats; other conversions are
// logged and skip their channel.
void CopyChannels(uint32_t count, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination);
