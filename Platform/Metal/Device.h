#pragma once
// The device: it names itself, makes buffers, textures, samplers, libraries
// from program text, pipeline and depth-stencil states and command queues.
// What runs the recorded commands is its backend: the recording backend keeps
// a trace and completes command buffers when the test's clock says so; the
// executing backend replays them on OpenGL ES (Platform/Metal/GL).

#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/Commands.h"
#include "Platform/Metal/Descriptors.h"
#include "Platform/Metal/Resources.h"

namespace mtl
{
class Backend;
class Trace;

class Device : public Handle
{
public:
    using Handle::Handle;
    static Device Create(std::unique_ptr<Backend> backend);

    std::string Name() const;
    Buffer NewBuffer(uint64_t length, uint32_t options = 0) const;
    Buffer NewBuffer(const void* bytes, uint64_t length, uint32_t options = 0) const;
    Texture NewTexture(const TextureDescriptor& descriptor) const;
    SamplerState NewSamplerState(const SamplerDescriptor& descriptor) const;
    // Nil with error filled in when the text does not compile.
    Library NewLibrary(const std::string& source, Error* error) const;
    RenderPipelineState NewRenderPipelineState(const RenderPipelineDescriptor& descriptor, Error* error) const;
    DepthStencilState NewDepthStencilState(const DepthStencilDescriptor& descriptor) const;
    CommandQueue NewCommandQueue() const;

    // Null for nil.
    Backend* GetBackend() const;
    Trace* GetTrace() const;
    // Every broken rule of use so far, oldest first.
    const std::vector<std::string>& ValidationErrors() const;
    void ClearValidationErrors() const;
};
}  // namespace mtl
