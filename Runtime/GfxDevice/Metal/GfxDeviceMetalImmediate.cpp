// The Metal device's immediate mode: vertices given one call at a time,
// collected as 76-byte vertices and drawn through the dynamic buffer.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

namespace
{
constexpr size_t kImmediateVertexBytes = 76;
constexpr size_t kNormalOffset = 12;
constexpr size_t kColorOffset = 24;
constexpr size_t kTexCoordOffset = 28;
constexpr size_t kMaxImmediateVertices = 2043;

enum
{
    kImmediateTriangles = 0,
    kImmediateTriangleStrip = 1,
};

void StoreFloats(uint8_t* into, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    std::memcpy(into, values, sizeof(values));
}
}  // namespace

void GfxDeviceMetal::ResetImmediateVertex()
{
    std::memset(m_CurrentVertex, 0, sizeof(m_CurrentVertex));
    // Opaque white, as the OpenGL ES devices start: a colour nobody gave draws what is there.
    std::memset(m_CurrentVertex + kColorOffset, 0xFF, 4);
}

void GfxDeviceMetal::ImmediateBegin(int primitiveType)
{
    m_ImmediatePrimitive = primitiveType;
    m_ImmediateVertices.clear();
    m_ImmediateVertices.shrink_to_fit();
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_ImmediateVertices.size() / kImmediateVertexBytes;
    const size_t boundary = m_ImmediatePrimitive == kImmediateTriangles ? 3 : 4;
    if (count > kMaxImmediateVertices && count % boundary == 0)
    {
        // A strip goes on from the last two vertices drawn, so no triangle across the split is lost;
        // after an odd count the first of them comes twice, which keeps the winding.
        std::vector<uint8_t> carried;
        if (m_ImmediatePrimitive == kImmediateTriangleStrip)
        {
            const size_t repeats = count % 2 == 1 ? 3 : 2;
            const uint8_t* last = m_ImmediateVertices.data() + (count - 2) * kImmediateVertexBytes;
            if (repeats == 3)
                carried.insert(carried.end(), last, last + kImmediateVertexBytes);
            carried.insert(carried.end(), last, last + 2 * kImmediateVertexBytes);
        }
        ImmediateEnd();
        ImmediateBegin(m_ImmediatePrimitive);
        m_ImmediateVertices.swap(carried);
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
        // Immediate vertices always carry their colour (a quad clear's colour, say).
        m_ChannelBinding.Bind(2, 2);
    }
    std::vector<uint8_t> vertices;
    vertices.swap(m_ImmediateVertices);
    static_cast<DynamicMetalVBO&>(GetDynamicVBO())
        .DrawImmediate(m_ImmediatePrimitive, texCoordCount, m_ChannelBinding, count, vertices.data());
}
