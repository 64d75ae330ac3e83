#pragma once
// ZelvoEngine.UI.RawImage: draws any texture, or the part of it a rectangle of texture
// coordinates picks, as one quad in its rectangle; the white texture without one.
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/UI/MaskableGraphic.h"

namespace ZelvoEngine::UI
{
class RawImage : public MaskableGraphic
{
    MANAGED_CLASS(RawImage, MaskableGraphic)
public:
    managed::Ref<Texture> get_texture() const { return m_Texture; }
    void set_texture(managed::Ref<Texture> value);
    Rect get_uvRect() const { return m_UVRect; }
    void set_uvRect(Rect value);

    managed::Ref<Texture> get_mainTexture() override;
    void SetNativeSize() override;
    // An odd texel count leaves the quad short of the far edge by one part in the next even count.
    void FillVertices(managed::Ref<VertexList> vertices) override;

    managed::Ref<Texture> m_Texture;
    Rect m_UVRect = Rect(0, 0, 1, 1);
};
}  // namespace ZelvoEngine::UI
