#pragma once
// The Metal device's sampler states, one per distinct sampler key, made on
// first need and kept until the device goes: filter by key byte 4 (min and
// mag nearest, linear, linear; mip nearest, nearest, linear), the address
// mode by byte 5 (repeat, clamp to edge) on all three axes, and anisotropy
// up to 16 by byte 6 (none asked when 0). The flags byte takes part in the
// key only.

#include <map>

#include "Platform/Metal/Device.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntry.h"

namespace mtl
{
class Class;
}

class MetalSamplerCache
{
public:
    mtl::SamplerState Get(const mtl::Device& device, const mtl::Class& descriptorClass, const MetalSamplerKey& key);
    void Clear() { m_States.clear(); }
    size_t Size() const { return m_States.size(); }

private:
    std::map<MetalSamplerKey, mtl::SamplerState> m_States;
};
