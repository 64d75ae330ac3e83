#pragma once
// ZelvoEngine.UI.Image: draws a sprite in its rectangle, stretched (simple), cut in nine with
// borders that keep their size (sliced), repeated (tiled) or partly revealed along an axis or by a
// sweep (filled). It sizes layouts from the sprite and can refuse hits on its transparent pixels.
// An override sprite, when set, is shown in place of the sprite (the sprite-swap transition).
#include "ScriptApi/Core/ISerializationCallbackReceiver.h"
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/UI/ImageEnums.h"
#include "ScriptApi/UI/ImageGeometry.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/MaskableGraphic.h"

namespace ZelvoEngine::UI
{
class Image : public MaskableGraphic, public ISerializationCallbackReceiver, public ILayoutElement, public ICanvasRaycastFilter
{
    MANAGED_CLASS(Image, MaskableGraphic)
public:
    managed::Ref<Sprite> get_sprite() const { return m_Sprite; }
    void set_sprite(managed::Ref<Sprite> value);
    // The override sprite when it is set, else the sprite.
    managed::Ref<Sprite> get_overrideSprite();
    void set_overrideSprite(managed::Ref<Sprite> value);
    ImageType get_type() const { return m_Type; }
    void set_type(ImageType value);
    bool get_preserveAspect() const { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() const { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() const { return m_FillMethod; }
    // A new method starts from origin 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1]; not a number stores 0.
    void set_fillAmount(float value);
    bool get_fillClockwise() const { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() const { return m_FillOrigin; }
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold() const { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }
    bool get_hasBorder();
    // The sprite's pixels per unit over the canvas's reference pixels per unit (100 for either
    // missing).
    float get_pixelsPerUnit();

    managed::Ref<Texture> get_mainTexture() override;
    void SetNativeSize() override;
    void FillVertices(managed::Ref<VertexList> vertices) override;

    void OnBeforeSerialize() override {}
    // Out-of-range fill origins load as 0, the fill amount clamped.
    void OnAfterDeserialize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return 0; }
    float get_preferredWidth() override;
    float get_flexibleWidth() override { return -1; }
    float get_minHeight() override { return 0; }
    float get_preferredHeight() override;
    float get_flexibleHeight() override { return -1; }
    int32_t get_layoutPriority() override { return 0; }

    // Passes without sampling while the threshold is 1 or more; an unreadable texture passes
    // (with an error logged).
    bool IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera) override;

    // What the generators draw now.
    ImageGeometryInput GeometryInput();

    managed::Ref<Sprite> m_Sprite;
    ImageType m_Type = ImageType::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float m_EventAlphaThreshold = 1;
    managed::Ref<Sprite> m_OverrideSprite;

private:
    Vector2 MapCoordinate(Vector2 local, Rect rect, const managed::Ref<Sprite>& sprite);
};
}  // namespace ZelvoEngine::UI
