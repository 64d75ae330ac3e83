#pragma once
// The vertex descriptors of the Metal device's draws, one per distinct
// combination of the draw's channel binding, the buffer's channel layout and
// strides and the texture units that generate coordinates, built once and
// kept. Channels a program wants that the buffer lacks read a constant
// (1, 1, 1, 1) from the default stream at buffer index 5.

#include <cstdint>
#include <map>
#include <vector>

#include "Platform/Metal/Descriptors.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/VertexData/VertexFormat.h"

struct MetalVertexDescriptorEntry
{
    mtl::VertexDescriptor descriptor;
    bool needsDefaultStream = false;
};

class GfxDevice;
struct MetalClasses;

// Which texture units generate coordinates from positions and from normals.
struct MetalTexGenMasks
{
    uint32_t position = 0;
    uint32_t normal = 0;
};

class MetalVertexDescriptorCache
{
public:
    // device answers which units generate coordinates while no vertex program is bound.
    const MetalVertexDescriptorEntry* ForVBO(const GfxDevice& device, const MetalTexGenMasks& masks,
                                             const VertexChannelBinding& binding, const ChannelInfo layout[6],
                                             uint32_t strides);
    // The dynamic buffer packs the mask's channels into stream 0.
    const MetalVertexDescriptorEntry* ForDynamicVBO(const GfxDevice& device, const MetalTexGenMasks& masks,
                                                    const VertexChannelBinding& binding, uint32_t channelMask);
    // 76-byte immediate vertices in buffer 1.
    const MetalVertexDescriptorEntry* ForImmediate(const MetalTexGenMasks& masks, int texCoordCount,
                                                   uint32_t sourceMask);
    void Clear();
    size_t Size() const { return m_Layouts.size() + m_Immediate.size(); }

private:
    // The binding, layout, strides and masks as bytes, ordered byte by byte.
    typedef std::vector<uint8_t> Key;
    struct KeyLess
    {
        bool operator()(const Key& a, const Key& b) const;
    };
    static Key MakeKey(const MetalTexGenMasks& masks, const VertexChannelBinding& binding, const ChannelInfo layout[6],
                       uint32_t strides);

    std::map<Key, MetalVertexDescriptorEntry, KeyLess> m_Layouts;
    std::map<Key, MetalVertexDescriptorEntry, KeyLess> m_Immediate;
};

// The vertex format of a channel layout entry (format code and dimension).
uint32_t MetalVertexFormat(int format, int dimension);
