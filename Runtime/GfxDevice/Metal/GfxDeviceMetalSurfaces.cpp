// The Metal device's render targets and immediate mode, and the texture,
// render-texture and read-back operations that it answers without doing
// anything yet: this device draws into the shell's surfaces and samples no
// textures.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Math/ColorRGBA.h"

namespace
{
constexpr size_t kImmediateVertexBytes = 76;
constexpr size_t kNormalOffset = 12;
constexpr size_t kColorOffset = 24;
constexpr size_t kTexCoordOffset = 28;
constexpr size_t kMaxImmediateVertices = 2043;

void StoreFloats(uint8_t* into, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    std::memcpy(into, values, sizeof(values));
}
}  // namespace

bool GfxDeviceMetal::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      int mipLevel, int cubeFace)
{
    MetalRenderTargets targets;
    targets.count = std::clamp(count, 0, 4);
    for (int i = 0; i < targets.count; ++i)
        targets.colors[i] = static_cast<RenderSurfaceMetal*>(colors[i]);
    targets.depth = static_cast<RenderSurfaceMetal*>(depth);
    targets.mipLevel = mipLevel;
    targets.face = std::clamp(cubeFace, 0, 5);
    if (targets == GetMetalFrameState().targets)
        return false;
    ++m_Stats.counters.renderTargetChanges;
    InvalidateState();
    SetRenderTargetsMTL(targets);
    return true;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? GetMetalFrameState().targets.colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() const { return GetMetalFrameState().targets.depth; }

int GfxDeviceMetal::GetBackBufferHeight() const
{
    const RenderSurfaceMetal& color = GetMetalFrameState().backBufferColor;
    return color.texture ? int(color.texture.Height()) : color.height;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID, int, int, int, int, TextureDimension, int,
                                                             uint32_t)
{
    return nullptr;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID, int, int, int, TextureDimension, int, uint32_t)
{
    return nullptr;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    auto* record = static_cast<RenderSurfaceMetal*>(surface);
    if (record == nullptr || record->backBuffer)
        return;
    DestroySurfaceMTL(record);
    surface = nullptr;
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) {}

bool GfxDeviceMetal::ReadbackImage(int, int, int, int, uint8_t*) { return false; }
bool GfxDeviceMetal::ReadbackImageBuffer(ImageBuffer&, int, int, int, int, int, int) { return false; }
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) {}

// ---- immediate mode ----

void GfxDeviceMetal::ImmediateBegin(int primitiveType)
{
    m_ImmediatePrimitive = primitiveType;
    m_ImmediateVertices.clear();
    m_ImmediateVertices.shrink_to_fit();
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_ImmediateVertices.size() / kImmediateVertexBytes;
    const size_t boundary = m_ImmediatePrimitive == 0 ? 3 : 4;
    if (count > kMaxImmediateVertices && count % boundary == 0)
    {
        ImmediateEnd();
        ImmediateBegin(m_ImmediatePrimitive);
    }
    StoreFloats(m_CurrentVertex, x, y, z);
    m_ImmediateVertices.insert(m_ImmediateVertices.end(), m_CurrentVertex, m_CurrentVertex + kImmediateVertexBytes);
}

void GfxDeviceMetal::ImmediateNormal(float x, float y, float z) { StoreFloats(m_CurrentVertex + kNormalOffset, x, y, z); }

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a)
{
    const float channels[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        m_CurrentVertex[kColorOffset + size_t(i)] = uint8_t(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void GfxDeviceMetal::ImmediateTexCoordAll(float x, float y, float z)
{
    for (size_t unit = 0; unit < 4; ++unit)
        StoreFloats(m_CurrentVertex + kTexCoordOffset + 12 * unit, x, y, z);
}

void GfxDeviceMetal::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
    {
        ErrorString(FormatString("Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit, 3));
        return;
    }
    StoreFloats(m_CurrentVertex + kTexCoordOffset + 12 * size_t(unit), x, y, z);
}

void GfxDeviceMetal::ImmediateEnd()
{
    const uint32_t count = uint32_t(m_ImmediateVertices.size() / kImmediateVertexBytes);
    if (count == 0)
        return;
    int texCoordCount = 0;
    if (!IsShaderActive(kShaderVertex))
    {
        texCoordCount = m_TextureUnitCount;
        m_ChannelBinding = VertexChannelBinding();
        m_ChannelBinding.Bind(0, 1);
    }
    std::vector<uint8_t> vertices;
    vertices.swap(m_ImmediateVertices);
    static_cast<DynamicMetalVBO&>(GetDynamicVBO())
        .DrawImmediate(m_ImmediatePrimitive, texCoordCount, m_ChannelBinding, count, vertices.data());
}
