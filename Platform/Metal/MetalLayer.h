#pragma once
// The layer of a view rendered through the device: it hands out drawables,
// textures of the layer's drawable size that a command buffer renders into
// and presents. It is an OpenGL ES drawable layer too, so that the executing
// backend presents through it the way an OpenGL ES view presents (a window,
// or the presented image of a headless run).

#include <cstdint>

#include "Platform/GLES/DrawableLayer.h"
#include "Platform/Metal/Device.h"

namespace mtl
{
class MetalLayer;

class Drawable : public Handle
{
public:
    using Handle::Handle;
    Texture GetTexture() const;
    MetalLayer* GetLayer() const;
};

class MetalLayer : public gles::DrawableLayer
{
public:
    explicit MetalLayer(uikit::View& view);
    ~MetalLayer() override;
    // The layer factory of views rendered through the device.
    static std::unique_ptr<uikit::Layer> Make(uikit::View& view);

    void SetDevice(const Device& device) { m_Device = device; }
    const Device& GetDevice() const { return m_Device; }
    void SetPixelFormat(uint32_t format) { m_PixelFormat = format; }
    uint32_t GetPixelFormat() const { return m_PixelFormat; }
    void SetFramebufferOnly(bool only) { m_FramebufferOnly = only; }
    bool GetFramebufferOnly() const { return m_FramebufferOnly; }
    void SetPresentsWithTransaction(bool value) { m_PresentsWithTransaction = value; }
    void SetDrawsAsynchronously(bool value) { m_DrawsAsynchronously = value; }
    // Pixels; 0 x 0 follows the view (its bounds times its scale).
    void SetDrawableSize(uint64_t width, uint64_t height);
    uint64_t DrawableWidth() const;
    uint64_t DrawableHeight() const;

    // Nil without a device, with a zero size, or while drawables are withheld.
    Drawable NextDrawable();
    // A test switch: no drawable is available while set.
    void SetWithholdDrawables(bool withhold) { m_Withhold = withhold; }
    uint64_t GetDrawablePresentCount() const { return m_DrawablePresents; }
    // Called by the backend that showed a drawable of this layer.
    void DrawablePresented() { ++m_DrawablePresents; }

private:
    Device m_Device;
    uint32_t m_PixelFormat = kPixelFormatBGRA8Unorm;
    bool m_FramebufferOnly = true;
    bool m_PresentsWithTransaction = false;
    bool m_DrawsAsynchronously = false;
    bool m_Withhold = false;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
    // The texture every drawable of the current size renders into.
    Texture m_Texture;
    uint64_t m_DrawablePresents = 0;
};
}  // namespace mtl
