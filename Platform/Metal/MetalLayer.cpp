/*
 * Hands out drawables that share one cached texture. The setters only store values; NextDrawable
 * compares them with the texture and makes a new one when they differ. A drawable refers to both
 * the texture and the layer that made it.
 */
#include "Platform/Metal/MetalLayer.h"

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
Texture Drawable::GetTexture() const
{
    // A nil drawable gives a nil texture, so the result of NextDrawable can be queried without a
    // check.
    auto* drawable = static_cast<DrawableObject*>(GetObject());
    return drawable ? Texture(drawable->texture) : Texture();
}

MetalLayer* Drawable::GetLayer() const
{
    auto* drawable = static_cast<DrawableObject*>(GetObject());
    return drawable ? drawable->layer : nullptr;
}

MetalLayer::MetalLayer(uikit::View& view) : gles::DrawableLayer(view) {}

MetalLayer::~MetalLayer() = default;

std::unique_ptr<uikit::Layer> MetalLayer::Make(uikit::View& view) { return std::make_unique<MetalLayer>(view); }

void MetalLayer::SetDrawableSize(uint64_t width, uint64_t height)
{
    m_Width = width;
    m_Height = height;
}

uint64_t MetalLayer::DrawableWidth() const
{
    // Width and height fall back to the view separately, so a zero in one leaves the other as set.
    return m_Width != 0 ? m_Width : static_cast<uint64_t>(GetDrawableWidth());
}

uint64_t MetalLayer::DrawableHeight() const
{
    return m_Height != 0 ? m_Height : static_cast<uint64_t>(GetDrawableHeight());
}

Drawable MetalLayer::NextDrawable()
{
    const uint64_t width = DrawableWidth();
    const uint64_t height = DrawableHeight();
    if (!m_Device || m_Withhold || width == 0 || height == 0)
        return Drawable();
    // Reused while size, format and usage all match, so a resized view gets its new texture at the
    // next call.
    if (!m_Texture || m_Texture.Width() != width || m_Texture.Height() != height ||
        m_Texture.PixelFormat() != m_PixelFormat || m_Texture.FramebufferOnly() != m_FramebufferOnly)
    {
        TextureDescriptor descriptor = TextureDescriptor::Texture2D(
            Bundle::Framework().ClassNamed("MTLTextureDescriptor"), m_PixelFormat, width, height, false);
        m_Texture = m_Device.NewTexture(descriptor);
        // The usage flag is set on the object because the descriptor made above does not carry it;
        // without this the comparison above would not see the requested value.
        if (auto* texture = static_cast<TextureObject*>(m_Texture.GetObject()))
        {
            texture->framebufferOnly = m_FramebufferOnly;
            texture->label = "Drawable";
        }
    }
    if (!m_Texture)
        return Drawable();
    auto* drawable = new DrawableObject();
    drawable->texture = m_Texture.GetRef();
    // A plain pointer that keeps nothing alive: the layer must outlive any use of it through the
    // drawable.
    drawable->layer = this;
    return Drawable(ObjectRef::Adopt(drawable));
}
}  // namespace mtl
