/*
 * Builds the quad for a texture and marks the graphic for rebuilding when its inputs change. The
 * setters skip equal values and otherwise set the dirty flags. Both SetNativeSize and FillVertices
 * take the texture from get_mainTexture, so the white fallback is sized and drawn like any other,
 * and both do nothing when even that is missing.
 */
#include "ScriptApi/UI/RawImage.h"

#include <cmath>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(ZelvoEngine::UI::RawImage, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "RawImage")
{
    // Data saved under the name m_Tex still loads into this field.
    MANAGED_FIELD(m_Texture).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_Tex")));
    MANAGED_FIELD(m_UVRect).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_texture);
    MANAGED_METHOD(set_texture);
    MANAGED_METHOD(get_uvRect);
    MANAGED_METHOD(set_uvRect);
    MANAGED_METHOD(get_mainTexture).Virtual();
    MANAGED_METHOD(SetNativeSize).Virtual();
    MANAGED_METHOD(FillVertices).Virtual();
}

namespace rawimage_detail
{
// Halves to even; what is not a number, or past the int range, gives 0.
int RoundedTexels(float value)
{
    const double rounded = std::nearbyint(double(value));
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::isfinite(rounded) && std::fabs(rounded) < 1e9 ? int(rounded) : 0;
}
}  // namespace rawimage_detail

namespace ZelvoEngine::UI
{
using namespace rawimage_detail;

void RawImage::set_texture(managed::Ref<Texture> value)
{
    if (ZelvoEngine::Object::op_Equality(m_Texture.Get(), value.Get()))
        return;
    m_Texture = std::move(value);
    // The quad's extent depends on the texture's size, so the vertices are rebuilt along with the
    // material.
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value)
{
    if (m_UVRect.x == value.x && m_UVRect.y == value.y && m_UVRect.width == value.width && m_UVRect.height == value.height)
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

managed::Ref<Texture> RawImage::get_mainTexture()
{
    if (ZelvoEngine::Object::op_Implicit(m_Texture.Get()))
        return m_Texture;
    return s_WhiteTexture;
}

void RawImage::SetNativeSize()
{
    managed::Ref<Texture> texture = get_mainTexture();
    if (!ZelvoEngine::Object::op_Implicit(texture.Get()))
        return;
    const float w = std::nearbyint(texture->get_width() * m_UVRect.width);
    const float h = std::nearbyint(texture->get_height() * m_UVRect.height);
    managed::Ref<RectTransform> rect = get_rectTransform();
    // With both anchors at one point, sizeDelta is the size itself. A 256 by 128 texture with a UV
    // width of 0.5 and height of 1 gives 128 by 128.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(w, h));
}

void RawImage::FillVertices(managed::Ref<VertexList> vertices)
{
    managed::Ref<Texture> texture = get_mainTexture();
    if (!ZelvoEngine::Object::op_Implicit(texture.Get()))
        return;
    const int w = RoundedTexels(texture->get_width() * m_UVRect.width);
    const int h = RoundedTexels(texture->get_height() * m_UVRect.height);
    // The next even sizes; an empty texture counts as 1 texel so the quad stays finite.
    const int pw = (w & 1) == 0 ? w : w + 1;
    const int ph = (h & 1) == 0 ? h : h + 1;
    // A width of 5 texels gives 5/6. In a rectangle 60 wide with pivot 0.5, x then runs from -30
    // to 20 instead of 30.
    const float fw = pw == 0 ? 1 : float(w) / float(pw);
    const float fh = ph == 0 ? 1 : float(h) / float(ph);
    managed::Ref<RectTransform> rectTransform = get_rectTransform();
    const Vector2 pivot = rectTransform->get_pivot();
    const Rect r = rectTransform->get_rect();
    const float x0 = -pivot.x * r.width, y0 = -pivot.y * r.height;
    const float x1 = (fw - pivot.x) * r.width, y1 = (fh - pivot.y) * r.height;

    const Color32 color(m_Color);
    const float uMin = m_UVRect.x, vMin = m_UVRect.y, uMax = m_UVRect.x + m_UVRect.width, vMax = m_UVRect.y + m_UVRect.height;
    auto add = [&](float x, float y, float u, float v) {
        UIVertex vertex = UIVertex::simpleVert;
        vertex.color = color;
        vertex.position = Vector3(x, y, 0);
        vertex.uv0 = Vector2(u, v);
        vertices->Add(vertex);
    };
    // Cleared only once a texture is known, so the early return leaves the list as it was.
    vertices->Clear();
    add(x0, y0, uMin, vMin);
    add(x0, y1, uMin, vMax);
    add(x1, y1, uMax, vMax);
    add(x1, y0, uMax, vMin);
}
}  // namespace ZelvoEngine::UI
