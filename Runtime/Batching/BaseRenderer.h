#pragma once
// The drawing side of a renderer component, as the batch queue sees it. The render
// loop's renderer classes derive from it.

#include <cstdint>

class VertexChannelBinding;

enum RendererType : uint8_t
{
    kRendererTypeUnknown = 0,
    kRendererTypeMesh = 1,
    kRendererTypeSprite = 4,
    kRendererTypeParticleSystem = 8,
};

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) {}
    virtual ~BaseRenderer() = default;

    uint8_t GetRendererType() const { return m_RendererType; }

    // Draws one subset with the current shader pass.
    virtual void Render(int subsetIndex, const VertexChannelBinding& channels) = 0;

protected:
    uint8_t m_RendererType;
};
