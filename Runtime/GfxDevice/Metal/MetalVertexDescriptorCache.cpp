/*
 * Builds Metal vertex descriptors and keeps them in two maps, one for buffers with a channel
 * layout and one for immediate vertices. A lookup packs its inputs into a byte key, returns the
 * stored entry on a match and otherwise builds and stores one. Dynamic buffers first work out a
 * packed layout and then take the same route as mesh buffers. Stream n is read at buffer index n +
 * 1, which puts the constant default stream, number 4, at index 5. Returned pointers refer to
 * entries inside the maps and hold until Clear.
 */
#include "Runtime/GfxDevice/Metal/MetalVertexDescriptorCache.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"

namespace
{
// Target 1 is the position, 2 the colour, 3 the normal, 4 to 12 the texture
// coordinates; 13 to 28 are the numbered generic inputs.
constexpr int kFirstSemanticTarget = 1;
constexpr int kLastSemanticTarget = 12;
// Coordinate generation counts its units from this target, so target 12 is unit 7.
constexpr int kFirstTexCoordTarget = 5;
constexpr int kFirstGenericTarget = 13;
constexpr int kLastGenericTarget = 28;
constexpr int kDefaultStream = 4;
constexpr int kDefaultStreamBufferIndex = 5;
// Position 12, normal 12, colour 4 and four coordinate sets of 12 bytes: 28 + 48 = 76.
constexpr uint32_t kImmediateStride = 76;

const uint8_t kDynamicChannelSizes[6] = {12, 12, 4, 8, 8, 16};
// The colour's 1 just marks the channel as present: its format ignores the dimension, and 0 would
// mean missing.
const uint8_t kDynamicChannelDimensions[6] = {3, 3, 1, 2, 2, 4};

void Append(std::vector<uint8_t>& key, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    key.insert(key.end(), bytes, bytes + size);
}

mtl::VertexBufferLayoutDescriptor Layout(uint64_t stride, uint32_t step, uint64_t rate)
{
    mtl::VertexBufferLayoutDescriptor layout =
        mtl::VertexBufferLayoutDescriptor::New(GetMetalFrameState().classes.vertexBufferLayoutDescriptor);
    layout.SetStride(stride);
    layout.SetStepFunction(step);
    layout.SetStepRate(rate);
    return layout;
}
}  // namespace

// Formats of a family are consecutive, so the dimension is added to the first: format 0 with
// dimension 3 is kVertexFormatFloat + 2, three floats. The half and byte families start at two
// components, and a dimension outside the family gives 0.
uint32_t MetalVertexFormat(int format, int dimension)
{
    switch (format)
    {
    case 0: return dimension >= 1 && dimension <= 4 ? uint32_t(mtl::kVertexFormatFloat + dimension - 1) : 0u;
    case 1: return dimension >= 2 && dimension <= 4 ? uint32_t(mtl::kVertexFormatHalf2 + dimension - 2) : 0u;
    case 2: return mtl::kVertexFormatUChar4Normalized;
    case 3: return dimension >= 2 && dimension <= 4 ? uint32_t(mtl::kVertexFormatUChar2 + dimension - 2) : 0u;
    default: return mtl::kVertexFormatInvalid;
    }
}

bool MetalVertexDescriptorCache::KeyLess::operator()(const Key& a, const Key& b) const
{
    // Where the shared part is equal the shorter key comes first, which keeps the order strict for
    // keys of different lengths.
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    const int order = common > 0 ? std::memcmp(a.data(), b.data(), common) : 0;
    return order != 0 ? order < 0 : a.size() < b.size();
}

MetalVertexDescriptorCache::Key MetalVertexDescriptorCache::MakeKey(const MetalTexGenMasks& masks,
                                                                    const VertexChannelBinding& binding,
                                                                    const ChannelInfo layout[6], uint32_t strides)
{
    // Ordered by the strides first, then the binding, the layout and the masks.
    Key key;
    key.reserve(64);
    // Highest byte first, so that comparing bytes orders the strides as numbers.
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(uint8_t(strides >> shift));
    const uint32_t inputs = binding.GetInputMask();
    const uint32_t sources = binding.GetSourceMask();
    Append(key, &inputs, 4);
    Append(key, &sources, 4);
    for (int input = 0; input < VertexChannelBinding::kShaderInputCount; ++input)
        key.push_back(uint8_t(binding.GetChannelOfInput(input)));
    key.push_back(binding.IsDefaultLayout() ? 1 : 0);
    Append(key, layout, sizeof(ChannelInfo) * 6);
    Append(key, &masks.position, 4);
    Append(key, &masks.normal, 4);
    return key;
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::ForVBO(const GfxDevice& device,
                                                                     const MetalTexGenMasks& masks,
                                                                     const VertexChannelBinding& binding,
                                                                     const ChannelInfo layout[6], uint32_t strides)
{
    // The key holds the masks, while the build below asks the device which units generate
    // coordinates. The two must agree, or an entry built for other units would be returned later.
    Key key = MakeKey(masks, binding, layout, strides);
    auto found = m_Layouts.find(key);
    if (found != m_Layouts.end())
        return &found->second;

    const MetalClasses& classes = GetMetalFrameState().classes;
    MetalVertexDescriptorEntry entry;
    entry.descriptor = mtl::VertexDescriptor::New(classes.vertexDescriptor);
    // One target from 1 to 12 fed by channel 0 to 5 is enough to choose the semantic range;
    // otherwise the generic targets are used. One descriptor does not mix the two.
    bool semantic = false;
    for (int target = kFirstSemanticTarget; target <= kLastSemanticTarget; ++target)
    {
        const int source = binding.GetChannelOfInput(target);
        semantic = semantic || (source >= 0 && source <= 5);
    }
    const int first = semantic ? kFirstSemanticTarget : kFirstGenericTarget;
    const int last = semantic ? kLastSemanticTarget : kLastGenericTarget;
    const uint32_t wanted = binding.GetInputMask();
    bool streamUsed[5] = {};
    int attributeNumber = 0;
    for (int target = first; target <= last; ++target)
    {
        int source = binding.GetChannelOfInput(target);
        bool used = (wanted & (1u << target)) != 0;
        // A generated coordinate reads channel 0 or 1 in place of its own and is added even if the
        // binding does not ask for it. Position wins if both apply.
        if (semantic && target >= kFirstTexCoordTarget)
        {
            const int unit = target - kFirstTexCoordTarget;
            if (device.TexGenUsesPosition(unit))
                source = 0, used = true;
            else if (device.TexGenUsesNormal(unit))
                source = 1, used = true;
        }
        if (!used)
            continue;
        // Starts as four floats at offset 0 of the default stream, and is replaced if the buffer
        // has the channel. A dimension of 0 means it does not.
        ChannelInfo channel{uint8_t(kDefaultStream), 0, 0, 4};
        if (source >= 0 && source < 6 && layout[source].dimension != 0)
            channel = layout[source];
        else
            entry.needsDefaultStream = true;
        mtl::VertexAttributeDescriptor attribute =
            mtl::VertexAttributeDescriptor::New(classes.vertexAttributeDescriptor);
        attribute.SetFormat(MetalVertexFormat(channel.format, channel.dimension));
        attribute.SetOffset(channel.offset);
        attribute.SetBufferIndex(uint64_t(channel.stream) + 1);
        // Semantic attributes are numbered without gaps: targets 1, 3 and 5 become 0, 1 and 2.
        // Generic ones keep their place, so target 15 is attribute 2 even when 13 and 14 are
        // unused.
        const int number = semantic ? attributeNumber++ : target - kFirstGenericTarget;
        entry.descriptor.SetAttribute(number, attribute);
        streamUsed[channel.stream < 5 ? channel.stream : 4] = true;
    }
    for (int stream = 0; stream < 4; ++stream)
    {
        const uint32_t stride = (strides >> (8 * stream)) & 0xFF;
        // A stream that no attribute reads gets no layout, even if it has a stride.
        if (stride != 0 && streamUsed[stream])
            entry.descriptor.SetLayout(stream + 1, Layout(stride, mtl::kVertexStepFunctionPerVertex, 1));
    }
    // Sixteen bytes are the constant's four floats. Metal requires a step rate of 0 with the
    // constant step function.
    if (streamUsed[kDefaultStream])
        entry.descriptor.SetLayout(kDefaultStreamBufferIndex, Layout(16, mtl::kVertexStepFunctionConstant, 0));
    // Map nodes stay where they are when others are added, so the pointer survives later
    // insertions.
    return &m_Layouts.emplace(std::move(key), std::move(entry)).first->second;
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::ForDynamicVBO(const GfxDevice& device,
                                                                            const MetalTexGenMasks& masks,
                                                                            const VertexChannelBinding& binding,
                                                                            uint32_t channelMask)
{
    // Channels outside the mask keep dimension 0 and so count as missing in ForVBO. Mask 13 places
    // channels 0, 2 and 3 at offsets 0, 12 and 16, with a stride of 24.
    ChannelInfo layout[6] = {};
    uint32_t offset = 0;
    for (int channel = 0; channel < 6; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        layout[channel].stream = 0;
        layout[channel].offset = uint8_t(offset);
        layout[channel].format = channel == 2 ? 2 : 0;
        layout[channel].dimension = kDynamicChannelDimensions[channel];
        offset += kDynamicChannelSizes[channel];
    }
    // The final offset is the vertex size. Passed as packed strides it fills stream 0's byte and
    // leaves the others zero.
    return ForVBO(device, masks, binding, layout, offset);
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::ForImmediate(const MetalTexGenMasks& masks,
                                                                           int texCoordCount, uint32_t sourceMask)
{
    Key key;
    const uint32_t values[4] = {uint32_t(texCoordCount), sourceMask, masks.position, masks.normal};
    Append(key, values, sizeof(values));
    auto found = m_Immediate.find(key);
    if (found != m_Immediate.end())
        return &found->second;

    const MetalClasses& classes = GetMetalFrameState().classes;
    MetalVertexDescriptorEntry entry;
    entry.descriptor = mtl::VertexDescriptor::New(classes.vertexDescriptor);
    // One attribute object is changed and set again for each slot, which relies on Metal's
    // descriptor arrays copying what they are given.
    mtl::VertexAttributeDescriptor attribute = mtl::VertexAttributeDescriptor::New(classes.vertexAttributeDescriptor);
    attribute.SetBufferIndex(1);
    int number = 0;
    auto add = [&](uint32_t format, uint64_t offset) {
        attribute.SetFormat(format);
        attribute.SetOffset(offset);
        entry.descriptor.SetAttribute(number++, attribute);
    };
    // Generated sets read the position at 0 or the normal at 12, others their own slot: set 3 is
    // at 28 + 36 = 64.
    auto texCoordOffset = [&](int set) -> uint64_t {
        if ((masks.position & (1u << set)) != 0)
            return 0;
        if ((masks.normal & (1u << set)) != 0)
            return 12;
        return 28 + 12 * uint64_t(set);
    };
    if ((sourceMask & 1u) != 0)
        add(mtl::kVertexFormatFloat3, 0);
    if ((sourceMask & 2u) != 0)
        add(mtl::kVertexFormatFloat3, 12);
    if ((sourceMask & 4u) != 0)
        add(mtl::kVertexFormatUChar4Normalized, 24);
    // Without a count the source mask decides, with bits 8 and 16 for sets 0 and 1, and a
    // generated set is added even if its bit is clear. With a count those bits are not looked at.
    if (texCoordCount < 1)
    {
        for (int set = 0; set < 2; ++set)
            if ((sourceMask & (8u << set)) != 0 || (masks.position & (1u << set)) != 0 ||
                (masks.normal & (1u << set)) != 0)
                add(mtl::kVertexFormatFloat3, texCoordOffset(set));
    }
    else
        // The vertex holds four sets; units past them read the last one.
        for (int set = 0; set < texCoordCount; ++set)
            add(mtl::kVertexFormatFloat3, set < 4 ? texCoordOffset(set) : texCoordOffset(3));
    entry.descriptor.SetLayout(1, Layout(kImmediateStride, mtl::kVertexStepFunctionPerVertex, 1));
    if ((sourceMask & 32u) != 0)
    {
        // Comes last, because the shared attribute keeps index 5 from here on.
        attribute.SetBufferIndex(kDefaultStreamBufferIndex);
        add(mtl::kVertexFormatFloat4, 0);
        entry.descriptor.SetLayout(kDefaultStreamBufferIndex, Layout(16, mtl::kVertexStepFunctionConstant, 0));
        entry.needsDefaultStream = true;
    }
    return &m_Immediate.emplace(std::move(key), std::move(entry)).first->second;
}

void MetalVertexDescriptorCache::Clear()
{
    // Entries returned earlier are destroyed here, so callers must look theirs up again.
    m_Layouts.clear();
    m_Immediate.clear();
}
