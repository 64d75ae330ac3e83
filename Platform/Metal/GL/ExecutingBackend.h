#pragma once
// The backend that runs a device's work on OpenGL ES 3.0. Buffers keep their
// bytes in memory and are mirrored into GL buffers for the ranges a committed
// command buffer uses; textures are GL textures (multisampled ones
// renderbuffers); pipelines are GL programs translated from the library's
// functions; render passes are framebuffers, load and store actions clears,
// invalidations and resolving blits. A commit replays the commands, waits on
// a fence, presents the drawables and runs the completion handlers.
//
// Row 0 of every target is its top row, as in the layer's frame of reference:
// the translated vertex stage flips y, so viewports and scissors keep their
// numbers and the front-face winding turns round.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Metal/Backend.h"
#include "Platform/Metal/Device.h"

namespace gles
{
class Context;
}

namespace mtl
{
class MetalLayer;

class ExecutingBackend : public Backend
{
public:
    // Null with the reason when no OpenGL ES 3.0 context can be had.
    static std::unique_ptr<ExecutingBackend> Create(std::string& error);
    ~ExecutingBackend() override;

    std::string DeviceName() const override;
    void TextureCreated(TextureObject& texture) override;
    void ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                       const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage) override;
    void GetBytes(TextureObject& texture, uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage,
                  const Region& region, uint64_t level, uint64_t slice) override;
    void SamplerCreated(SamplerStateObject& sampler) override;
    bool PipelineCreated(RenderPipelineStateObject& pipeline, std::string& error) override;
    void Commit(CommandBufferObject& commandBuffer) override;
    void WaitUntilCompleted(CommandBufferObject&) override {}
    // See PresentLastDrawableAgain.
    bool PresentAgain(MetalLayer& layer);

    gles::Context& GetContext() const;

    struct State;

private:
    explicit ExecutingBackend(std::unique_ptr<State> state);
    // The drawable's pixels onto the layer's window, the overlay over them, presented.
    void Show(MetalLayer& layer, TextureObject& texture);
    std::unique_ptr<State> m_State;
};

// Draws over a drawable about to be shown, after the frame's commands ran: the backend's context
// is current and the drawable's pixels (width x height, row 0 at the bottom as GL counts) are the
// colour of the framebuffer given. The state it leaves is set again by the next replay.
typedef std::function<void(MetalLayer& layer, unsigned framebuffer, int width, int height)> PresentOverlay;
// Null: nothing is drawn over the drawables. Set before the device runs.
void SetPresentOverlay(PresentOverlay overlay);

// Shows the layer's last presented drawable again with the overlay drawn anew over its pixels (a
// still frame whose overlay changed), on the device's context; false when the device is not an
// executing one or the layer has shown nothing through it.
bool PresentLastDrawableAgain(const Device& device, MetalLayer& layer);

// A device on a new executing backend; nil with the reason when GL is not there.
Device CreateExecutingDevice(std::string& error);
}  // namespace mtl
