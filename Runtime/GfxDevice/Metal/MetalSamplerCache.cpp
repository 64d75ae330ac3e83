/*
 * Looks a sampler key up in an ordered map and, on a miss, translates its bytes through small
 * tables into a descriptor, creates the state and stores it. Later calls with the same key return
 * the stored state without touching the device.
 */
#include "Runtime/GfxDevice/Metal/MetalSamplerCache.h"

#include <algorithm>

#include "Platform/Metal/Descriptors.h"
#include "Runtime/Core/StringUtility.h"

namespace
{
const uint32_t kMinMagFilters[3] = {mtl::kSamplerMinMagFilterNearest, mtl::kSamplerMinMagFilterLinear,
                                    mtl::kSamplerMinMagFilterLinear};
const uint32_t kMipFilters[3] = {mtl::kSamplerMipFilterNearest, mtl::kSamplerMipFilterNearest,
                                 mtl::kSamplerMipFilterLinear};
const uint32_t kAddressModes[2] = {mtl::kSamplerAddressModeRepeat, mtl::kSamplerAddressModeClampToEdge};
constexpr int kMaxAnisotropy = 16;
}  // namespace

mtl::SamplerState MetalSamplerCache::Get(const mtl::Device& device, const mtl::Class& descriptorClass,
                                         const MetalSamplerKey& key)
{
    auto found = m_States.find(key);
    if (found != m_States.end())
        return found->second;
    // Clamping keeps the table indices in range: filter 7 is treated as 2 and wrap 3 as 1. The map
    // still uses the raw key, so such keys get entries of their own.
    const int filter = std::min(key.Filter(), 2);
    const int wrap = std::min(key.Wrap(), 1);
    mtl::SamplerDescriptor descriptor = mtl::SamplerDescriptor::New(descriptorClass);
    descriptor.SetMinFilter(kMinMagFilters[filter]);
    descriptor.SetMagFilter(kMinMagFilters[filter]);
    descriptor.SetMipFilter(kMipFilters[filter]);
    // With level 0 the descriptor keeps its default anisotropy.
    if (key.Anisotropy() != 0)
        descriptor.SetMaxAnisotropy(uint64_t(std::min(key.Anisotropy(), kMaxAnisotropy)));
    descriptor.SetRAddressMode(kAddressModes[wrap]);
    descriptor.SetTAddressMode(kAddressModes[wrap]);
    descriptor.SetSAddressMode(kAddressModes[wrap]);
    // The label shows the unclamped key values.
    descriptor.SetLabel(FormatString("Sampler_flt%i_wrap%i", key.Filter(), key.Wrap()));
    mtl::SamplerState state = device.NewSamplerState(descriptor);
    m_States.emplace(key, state);
    return state;
}
