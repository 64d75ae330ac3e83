/*
 * Draws a sprite, or a plain graphic when there is none, and reports its preferred size and
 * whether a pointer hits it. The setters compare, store and mark the graphic dirty; the mesh is
 * made later, when FillVertices passes a snapshot of the state from GeometryInput to
 * ImageGeometry. Nearly everything asks get_overrideSprite for the sprite in use, and
 * get_pixelsPerUnit converts sprite pixels to rect units for drawing, layout and hit tests alike.
 * A hit test runs the other way, from a screen point through MapCoordinate to a texel whose alpha
 * is compared with the threshold.
 */
#include "ScriptApi/UI/Image.h"

#include <cmath>
#include <string>

#include "ScriptApi/Core/Debug.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/DataUtility.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

namespace ZelvoEngine::UI
{
// The slash registers the enum as a type nested in Image, although in C++ it stands at namespace
// level.
MANAGED_ENUM(ImageType, kEngineImage, "ZelvoEngine.UI", "Image/Type")
MANAGED_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
                   {"Filled", ImageType::Filled})
MANAGED_ENUM(FillMethod, kEngineImage, "ZelvoEngine.UI", "Image/FillMethod")
MANAGED_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                   {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180}, {"Radial360", FillMethod::Radial360})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::Image, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Image")
{
    builder.template Implements<ZelvoEngine::ISerializationCallbackReceiver>();
    builder.template Implements<ZelvoEngine::UI::ILayoutElement>();
    builder.template Implements<ZelvoEngine::ICanvasRaycastFilter>();
    // Data stored under the name m_Frame is also read into this field.
    MANAGED_FIELD(m_Sprite).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_Frame")));
    MANAGED_FIELD(m_Type).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_PreserveAspect).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FillCenter).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FillMethod).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FillAmount).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FillClockwise).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FillOrigin).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // The alpha threshold and the override sprite are runtime state and are not saved with the
    // component.
    MANAGED_FIELD(m_EventAlphaThreshold).Private().NotSerialized();
    MANAGED_FIELD(m_OverrideSprite).Private().NotSerialized();
    MANAGED_METHOD(get_sprite);
    MANAGED_METHOD(set_sprite);
    MANAGED_METHOD(get_overrideSprite);
    MANAGED_METHOD(set_overrideSprite);
    MANAGED_METHOD(get_type);
    MANAGED_METHOD(set_type);
    MANAGED_METHOD(get_preserveAspect);
    MANAGED_METHOD(set_preserveAspect);
    MANAGED_METHOD(get_fillCenter);
    MANAGED_METHOD(set_fillCenter);
    MANAGED_METHOD(get_fillMethod);
    MANAGED_METHOD(set_fillMethod);
    MANAGED_METHOD(get_fillAmount);
    MANAGED_METHOD(set_fillAmount);
    MANAGED_METHOD(get_fillClockwise);
    MANAGED_METHOD(set_fillClockwise);
    MANAGED_METHOD(get_fillOrigin);
    MANAGED_METHOD(set_fillOrigin);
    MANAGED_METHOD(get_eventAlphaThreshold);
    MANAGED_METHOD(set_eventAlphaThreshold);
    MANAGED_METHOD(get_hasBorder);
    MANAGED_METHOD(get_pixelsPerUnit);
    MANAGED_METHOD(get_mainTexture).Virtual();
    MANAGED_METHOD(SetNativeSize).Virtual();
    MANAGED_METHOD(FillVertices).Virtual();
    MANAGED_METHOD(OnBeforeSerialize).Virtual();
    MANAGED_METHOD(OnAfterDeserialize).Virtual();
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(get_minWidth).Virtual();
    MANAGED_METHOD(get_preferredWidth).Virtual();
    MANAGED_METHOD(get_flexibleWidth).Virtual();
    MANAGED_METHOD(get_minHeight).Virtual();
    MANAGED_METHOD(get_preferredHeight).Virtual();
    MANAGED_METHOD(get_flexibleHeight).Virtual();
    MANAGED_METHOD(get_layoutPriority).Virtual();
    MANAGED_METHOD(IsRaycastLocationValid).Virtual();
}

namespace image_detail
{
// Asks the engine object's own validity operator instead of only comparing the reference with
// null. Sprites have to pass this before they are dereferenced.
bool Exists(const managed::Ref<ZelvoEngine::Sprite>& sprite) { return ZelvoEngine::Object::op_Implicit(sprite.Get()); }

float Clamp01OrZero(float value)
{
    // Only a not-a-number value differs from itself. The comparisons below would let it through,
    // so it is turned into 0 here.
    if (!(value == value))
        return 0;
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

// Where value lies between a and b, held to 0 to 1: 30 between 20 and 60 gives 0.25. An empty
// range gives 0 instead of dividing by zero.
float InverseLerp(float a, float b, float value)
{
    if (a == b)
        return 0;
    return Clamp01OrZero((value - a) / (b - a));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01OrZero(t); }
}  // namespace image_detail

namespace ZelvoEngine::UI
{
using namespace image_detail;

void Image::set_sprite(managed::Ref<Sprite> value)
{
    if (ZelvoEngine::Object::op_Equality(m_Sprite.Get(), value.Get()))
        return;
    m_Sprite = std::move(value);
    // Another sprite can change the texture and the preferred size as well as the mesh, so more
    // than the vertices is marked dirty.
    SetAllDirty();
}

// An override that is unset or no longer exists falls back to the image's own sprite, so callers
// need to check only the result.
managed::Ref<Sprite> Image::get_overrideSprite() { return Exists(m_OverrideSprite) ? m_OverrideSprite : m_Sprite; }

void Image::set_overrideSprite(managed::Ref<Sprite> value)
{
    if (ZelvoEngine::Object::op_Equality(m_OverrideSprite.Get(), value.Get()))
        return;
    m_OverrideSprite = std::move(value);
    SetAllDirty();
}

void Image::set_type(ImageType value)
{
    if (SetPropertyUtility::SetValue(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetValue(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetValue(m_FillCenter, value))
        SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod value)
{
    if (!SetPropertyUtility::SetValue(m_FillMethod, value))
        return;
    SetVerticesDirty();
    // What an origin number means depends on the fill method, so the old one is not carried over.
    // It is written directly because the vertices have just been marked dirty.
    m_FillOrigin = 0;
}

void Image::set_fillAmount(float value)
{
    // Clamping comes before the comparison, so assigning 1.5 to an image already at 1 changes
    // nothing and causes no rebuild.
    if (SetPropertyUtility::SetValue(m_FillAmount, Clamp01OrZero(value)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetValue(m_FillClockwise, value))
        SetVerticesDirty();
}

void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetValue(m_FillOrigin, value))
        SetVerticesDirty();
}

bool Image::get_hasBorder()
{
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return false;
    const Vector4 b = sprite->get_border();
    // The sum of squares is above 0 as soon as one side has a border.
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0;
}

// Sprite pixels per rect unit. A sprite of 200 pixels per unit on a canvas with reference 100
// gives 2, so 64 sprite pixels cover 32 units. A missing sprite or canvas counts as 100, which
// makes the result 1 when both are missing. The density comes from m_Sprite even while an override
// is shown.
float Image::get_pixelsPerUnit()
{
    const float spritePixelsPerUnit = Exists(m_Sprite) ? m_Sprite->get_pixelsPerUnit() : 100;
    managed::Ref<Canvas> canvas = get_canvas();
    const float referencePixelsPerUnit = canvas.IsAlive() ? canvas->get_referencePixelsPerUnit() : 100;
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

managed::Ref<Texture> Image::get_mainTexture()
{
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return s_WhiteTexture;
    return sprite->get_texture();
}

void Image::SetNativeSize()
{
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return;
    const Rect r = sprite->get_rect();
    const float ppu = get_pixelsPerUnit();
    managed::Ref<RectTransform> rect = get_rectTransform();
    // With both anchors at one point the parent's size no longer contributes, and sizeDelta is the
    // size itself. If the anchors stayed apart, the value set next would be added to the span
    // between them.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(r.width / ppu, r.height / ppu));
    SetAllDirty();
}

// Copies all that mesh generation needs into a plain value, so ImageGeometry needs no access to
// the component. Without a sprite the sprite part keeps its defaults and present is not set.
ImageGeometryInput Image::GeometryInput()
{
    ImageGeometryInput in;
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (Exists(sprite))
    {
        in.sprite.present = true;
        in.sprite.rect = sprite->get_rect();
        in.sprite.border = sprite->get_border();
        in.sprite.padding = Sprites::DataUtility::GetPadding(sprite);
        in.sprite.outerUV = Sprites::DataUtility::GetOuterUV(sprite);
        in.sprite.innerUV = Sprites::DataUtility::GetInnerUV(sprite);
    }
    in.pixelsPerUnit = get_pixelsPerUnit();
    in.rect = GetPixelAdjustedRect();
    in.pivot = get_rectTransform()->get_pivot();
    in.color = Color32(m_Color);
    in.type = m_Type;
    in.preserveAspect = m_PreserveAspect;
    in.fillCenter = m_FillCenter;
    in.fillMethod = m_FillMethod;
    in.fillAmount = m_FillAmount;
    in.fillClockwise = m_FillClockwise;
    in.fillOrigin = m_FillOrigin;
    return in;
}

void Image::FillVertices(managed::Ref<VertexList> vertices)
{
    // Without a sprite there is nothing to slice, tile or fill, so the base class draws the
    // graphic and the image type has no effect.
    if (!Exists(get_overrideSprite()))
    {
        Graphic::FillVertices(vertices);
        return;
    }
    ImageGeometry::Generate(GeometryInput(), *vertices);
}

// Loaded values bypass the setters, so they are brought into range here. Straight fills have
// origins 0 and 1, the radial ones 0 to 3: origin 3 becomes 0 for Horizontal but stays for
// Radial360, and 4 becomes 0 for both. A fill amount that is not a number becomes 0.
void Image::OnAfterDeserialize()
{
    if (m_FillOrigin < 0)
        m_FillOrigin = 0;
    else if ((m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = Clamp01OrZero(m_FillAmount);
}

float Image::get_preferredWidth()
{
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return 0;
    // Sliced and tiled images can cover a larger rect by stretching or repeating, so they ask only
    // for the sprite's minimum size. The other types ask for the full sprite: 128 pixels at 2
    // pixels per unit make 64.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().width / get_pixelsPerUnit();
}

float Image::get_preferredHeight()
{
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return 0;
    // Same choice as for the width, taken from the vertical components.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().height / get_pixelsPerUnit();
}

// Turns a point measured from the rect's lower left corner into sprite pixels, undoing the way the
// image type spreads the sprite over the rect. The caller has to pass an existing sprite.
Vector2 Image::MapCoordinate(Vector2 local, Rect rect, const managed::Ref<Sprite>& sprite)
{
    const Rect spriteRect = sprite->get_rect();
    // The whole sprite is scaled evenly: 50 in a rect 200 wide maps to 16 in a sprite 64 wide.
    if (m_Type == ImageType::Simple || m_Type == ImageType::Filled)
        return Vector2(local.x * spriteRect.width / rect.width, local.y * spriteRect.height / rect.height);

    const Vector4 border = sprite->get_border();
    const float ppu = get_pixelsPerUnit();
    // The adjusted borders are in rect units and decide which zone the point is in; the raw ones
    // are in sprite pixels and give the result.
    const Vector4 adjusted =
        ImageGeometry::GetAdjustedBorders(Vector4(border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu), rect);
    // Index 0 is horizontal and 1 vertical, so one loop handles both axes. Near means left or
    // bottom, far means right or top.
    const float near[2] = {border.x, border.y}, far[2] = {border.z, border.w};
    const float adjustedNear[2] = {adjusted.x, adjusted.y}, adjustedFar[2] = {adjusted.z, adjusted.w};
    const float rectSize[2] = {rect.width, rect.height}, spriteSize[2] = {spriteRect.width, spriteRect.height};
    float point[2] = {local.x, local.y};
    for (int i = 0; i < 2; ++i)
    {
        if (point[i] <= adjustedNear[i])
            continue;
        if (rectSize[i] - point[i] <= adjustedFar[i])
        {
            // Keeps the distance to the far edge: with a rect of 200 and a sprite of 64, point 190
            // becomes 54, and both are 10 from the end.
            point[i] -= rectSize[i] - spriteSize[i];
            continue;
        }
        if (m_Type == ImageType::Sliced)
        {
            // The middle is stretched. With borders of 10 at one pixel per unit, a rect of 200 and
            // a sprite of 64, point 100 is halfway from 10 to 190 and maps to 32, halfway from 10
            // to 54.
            const float t = InverseLerp(adjustedNear[i], rectSize[i] - adjustedFar[i], point[i]);
            point[i] = Lerp(near[i], spriteSize[i] - far[i], t);
        }
        else
        {
            // The middle repeats, so whole tiles are dropped. With the same numbers a tile is 44
            // wide, and point 100 is 90 past the border: two tiles go, 2 remains, and the result
            // is 12.
            const float span = spriteSize[i] - near[i] - far[i];
            const float t = point[i] - adjustedNear[i];
            point[i] = t - std::floor(t / span) * span + near[i];
        }
    }
    return Vector2(point[0], point[1]);
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera)
{
    // A threshold of 1 or more turns the alpha test off, so the texture is not read and the whole
    // rect accepts hits.
    if (m_EventAlphaThreshold >= 1)
        return true;
    managed::Ref<Sprite> sprite = get_overrideSprite();
    if (!Exists(sprite))
        return true;
    Vector2 local;
    managed::Ref<RectTransform> rectTransform = get_rectTransform();
    RectTransformUtility::ScreenToLocalPointInRect(rectTransform, screenPoint, eventCamera, local);
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = rectTransform->get_pivot();
    // The local point is relative to the pivot, while MapCoordinate counts from the lower left
    // corner. With pivot 0.5 and width 200, -50 becomes 50.
    local.x += pivot.x * rect.width;
    local.y += pivot.y * rect.height;
    local = MapCoordinate(local, rect, sprite);
    try
    {
        const Rect textureRect = sprite->get_textureRect();
        const Vector2 normalized(local.x / textureRect.width, local.y / textureRect.height);
        managed::Ref<Texture2D> texture = sprite->get_texture();
        // Lerp holds the fraction to 0 to 1, so the sample stays within the sprite's part of a
        // shared texture. A part starting at 128 and 64 wide, in a texture 256 wide, gives 160 /
        // 256 = 0.625 at its middle.
        const float u = Lerp(textureRect.x, textureRect.x + textureRect.width, normalized.x) / texture->get_width();
        const float v = Lerp(textureRect.y, textureRect.y + textureRect.height, normalized.y) / texture->get_height();
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (const managed::ManagedException& thrown)
    {
        // Only engine exceptions, such as the one for a texture that cannot be read, are handled
        // here; others continue to the caller unchanged.
        if (managed::As<ZelvoException>(thrown.GetException().Get()) == nullptr)
            throw;
        managed::Ref<managed::String> message = thrown.GetException()->get_Message();
        Debug::LogError(managed::String::FromUtf8("Using the alpha threshold to accept hits needs a readable sprite texture: " +
                                                  (message.IsNull() ? std::string() : message->ToUtf8()) +
                                                  " (the hit is accepted)"),
                        managed::Ref<ZelvoEngine::Object>(this));
        // When the alpha cannot be read the image stays clickable over its whole rect, with the
        // logged error as the sign that the threshold had no effect.
        return true;
    }
}
}  // namespace ZelvoEngine::UI
