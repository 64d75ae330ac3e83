#pragma once
// The objects a device makes: buffers with stable contents, textures,
// sampler states, libraries compiled from program text and their functions,
// pipeline and depth-stencil states, and the error object that failed
// creations fill in. All are nil-tolerant handles.

#include <cstdint>
#include <string>

#include "Platform/Metal/Ref.h"
#include "Platform/Metal/Types.h"

namespace mtl
{
class Error
{
public:
    Error() = default;
    Error(std::string description, std::string failureReason)
        : m_Description(std::move(description)), m_FailureReason(std::move(failureReason)), m_Set(true)
    {
    }
    explicit operator bool() const { return m_Set; }
    const std::string& LocalizedDescription() const { return m_Description; }
    const std::string& LocalizedFailureReason() const { return m_FailureReason; }

private:
    std::string m_Description;
    std::string m_FailureReason;
    bool m_Set = false;
};

class Buffer : public Handle
{
public:
    using Handle::Handle;
    // Stable for the buffer's life; null for nil.
    void* Contents() const;
    uint64_t Length() const;
    void SetLabel(const std::string& label);
    std::string Label() const;
    // The device's number for this object in traces (0 for nil).
    uint64_t Serial() const;
};

class Texture : public Handle
{
public:
    using Handle::Handle;
    uint32_t TextureType() const;
    uint32_t PixelFormat() const;
    uint64_t Width() const;
    uint64_t Height() const;
    uint64_t Depth() const;
    uint64_t MipmapLevelCount() const;
    uint64_t SampleCount() const;
    uint64_t ArrayLength() const;
    bool FramebufferOnly() const;
    void SetLabel(const std::string& label);
    std::string Label() const;
    uint64_t Serial() const;
    // Copies pixels in; a region outside the level is refused (a validation error).
    void ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, uint64_t bytesPerRow,
                       uint64_t bytesPerImage);
    void ReplaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow);
    // Copies pixels out, top row first; a region outside the level is refused.
    void GetBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const;
    void GetBytes(void* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage, const Region& region, uint64_t level,
                  uint64_t slice) const;
};

class SamplerState : public Handle
{
public:
    using Handle::Handle;
    std::string Label() const;
    uint64_t Serial() const;
};

class Function : public Handle
{
public:
    using Handle::Handle;
    std::string Name() const;
    // 1 vertex, 2 fragment, 0 for nil.
    int Stage() const;
    uint64_t Serial() const;
};

class Library : public Handle
{
public:
    using Handle::Handle;
    // Nil when the library holds no vertex or fragment function of that name.
    Function NewFunction(const std::string& name) const;
    uint64_t Serial() const;
};

class RenderPipelineState : public Handle
{
public:
    using Handle::Handle;
    std::string Label() const;
    uint64_t Serial() const;
};

class DepthStencilState : public Handle
{
public:
    using Handle::Handle;
    std::string Label() const;
    uint64_t Serial() const;
};
}  // namespace mtl
