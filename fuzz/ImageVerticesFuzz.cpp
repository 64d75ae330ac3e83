// Generates the vertices of a UI image from arbitrary sprite rectangles, borders, paddings and
// texture coordinates, pixels per unit, rectangle sizes and pivots, image types, fill methods,
// origins and amounts (raw bit patterns, so not-a-number and infinities come too), then runs a
// shadow or an outline over them. Any crash, hang or sanitizer report is a finding, and so is a
// vertex that is not a finite number or a vertex count past the tiled image's bound.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/UI/ImageGeometry.h"
#include "ScriptApi/UI/Outline.h"
#include "ScriptApi/UI/Shadow.h"

namespace imagefuzz
{
// Reads values from the input in turn; zeros once it runs out.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    template <class T>
    T Next()
    {
        T value{};
        const size_t n = m_Offset + sizeof(T) <= m_Size ? sizeof(T) : (m_Offset < m_Size ? m_Size - m_Offset : 0);
        std::memcpy(&value, m_Data + m_Offset, n);
        m_Offset += n;
        return value;
    }
    ZelvoEngine::Vector4 NextVector4()
    {
        const float x = Next<float>(), y = Next<float>(), z = Next<float>(), w = Next<float>();
        return ZelvoEngine::Vector4(x, y, z, w);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Nine-slice pieces of 100 x 100 tiles plus their borders and corners, as four vertices each.
constexpr int32_t kMostImageVertices = 41616;

bool Finite(const ZelvoEngine::UIVertex& v)
{
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv0.x) && std::isfinite(v.uv0.y);
}
}  // namespace imagefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZelvoEngine;
    using namespace ZelvoEngine::UI;
    imagefuzz::Reader in(data, size);
    ImageGeometryInput input;
    const uint8_t flags = in.Next<uint8_t>();
    input.sprite.present = (flags & 1) != 0;
    input.preserveAspect = (flags & 2) != 0;
    input.fillCenter = (flags & 4) != 0;
    input.fillClockwise = (flags & 8) != 0;
    const bool outline = (flags & 16) != 0;
    const bool useGraphicAlpha = (flags & 32) != 0;
    input.type = static_cast<ImageType>(in.Next<uint8_t>() % 5);
    input.fillMethod = static_cast<FillMethod>(in.Next<uint8_t>() % 6);
    input.fillOrigin = in.Next<int32_t>();
    input.fillAmount = in.Next<float>();
    input.pixelsPerUnit = in.Next<float>();
    const ZelvoEngine::Vector4 rect = in.NextVector4();
    input.rect = Rect(rect.x, rect.y, rect.z, rect.w);
    input.pivot = Vector2(in.Next<float>(), in.Next<float>());
    const ZelvoEngine::Vector4 spriteRect = in.NextVector4();
    input.sprite.rect = Rect(spriteRect.x, spriteRect.y, spriteRect.z, spriteRect.w);
    input.sprite.border = in.NextVector4();
    input.sprite.padding = in.NextVector4();
    input.sprite.outerUV = in.NextVector4();
    input.sprite.innerUV = in.NextVector4();
    input.color = Color32(255, 255, 255, in.Next<uint8_t>());
    const Vector2 distance(in.Next<float>(), in.Next<float>());

    managed::Ref<managed::List<UIVertex>> vertices = managed::New<managed::List<UIVertex>>();
    ImageGeometry::Generate(input, *vertices);
    const int32_t count = vertices->get_Count();
    if (count > imagefuzz::kMostImageVertices || count % 4 != 0)
        std::abort();
    for (int32_t i = 0; i < count; ++i)
        if (!imagefuzz::Finite((*vertices)[i]))
            std::abort();

    const Color32 shade(0, 0, 0, in.Next<uint8_t>());
    if (outline)
        Outline::ApplyOutlineTo(*vertices, shade, distance, useGraphicAlpha);
    else
        Shadow::ApplyShadowTo(*vertices, shade, 0, count, distance.x, distance.y, useGraphicAlpha);
    if (vertices->get_Count() != count * (outline ? 5 : 2))
        std::abort();
    return 0;
}
