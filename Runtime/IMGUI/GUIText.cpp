/*
 * Draws a text label placed by its transform, whose position is a fraction of the drawn area, and
 * transfers its settings. Draw and GetScreenRect both start at GetTextMesh, which resolves the
 * font and fetches the laid out text with its anchor offset. They then place it in snapped pixels
 * or in scaled viewport units, depending on m_PixelCorrect, and must agree or the reported rect no
 * longer covers the text. Writing, reading and the type tree share TransferFields and so one field
 * order; reading clamps the values afterwards.
 */
#include "Runtime/IMGUI/GUIText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Core/UTFConversion.h"

namespace guitext_detail
{
constexpr int32_t kGUITextVersion = 3;
constexpr int32_t kColorVersion = 2;
constexpr int32_t kMaxStoredFontSize = 1000;
constexpr float kViewportTextScale = 0.05f;

void RegisterClass()
{
    RegisterBaseClassIfMissing(kGUIElementClassID);
    Object::RegisterClass(kGUITextClassID, kGUIElementClassID, "GUIText", sizeof(GUIText), ProduceObject<GUIText>,
                          false);
}

std::u16string ToUTF16(const std::string& text)
{
    std::vector<UTF16> units;
    UTF8StringToUTF16Array(text, units);
    return std::u16string(units.begin(), units.end());
}

float Snap(float value)
{
    return std::floor(value + 0.5f);
}

Rectf WindowRect()
{
    CameraManager* manager = GetCameraManager();
    return manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 0, 0);
}
}

using namespace guitext_detail;

void GUIText::Reset()
{
    GUIElement::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0, 0);
}

// Clamping turns an offset with a NaN or infinite part into zero on both axes.
void GUIText::SetPixelOffset(const Vector2f& offset)
{
    m_PixelOffset = offset;
    ClampStoredFields();
}

void GUIText::SetAnchor(int32_t anchor)
{
    // Clamped before narrowing: 65537 becomes 8, whereas casting to int16_t first would give 1.
    m_Anchor = static_cast<int16_t>(std::clamp(anchor, 0, 8));
}

void GUIText::SetAlignment(int32_t alignment)
{
    m_Alignment = static_cast<int16_t>(std::clamp(alignment, 0, 2));
}

void GUIText::SetFont(Font* font)
{
    m_Font = font != nullptr ? font->GetInstanceID() : 0;
}

// Replaces only what is missing: a font without a set material tries its own first, and a material
// without a font is kept and paired with the default font. On false either pointer may be null.
bool GUIText::GetFontAndMaterial(Font*& font, Material*& material) const
{
    font = PPtr<Font>(m_Font).Get();
    material = PPtr<Material>(m_Material).Get();
    if (font != nullptr && material == nullptr)
        material = font->GetMaterial();
    if (font != nullptr && material != nullptr)
        return true;
    Font* fallback = GetDefaultTextFont();
    if (fallback == nullptr)
    {
        ErrorString("Couldn't load default font!");
        return false;
    }
    Material* fallbackMaterial = fallback->GetMaterial();
    if (fallbackMaterial == nullptr)
    {
        ErrorString("Couldn't load default font material!");
        return false;
    }
    if (font == nullptr)
        font = fallback;
    if (material == nullptr)
        material = fallbackMaterial;
    return true;
}

// Returns null for empty text or a failed lookup and then leaves anchorOffset untouched, so read
// it only after a null check.
CachedTextMesh* GUIText::GetTextMesh(Vector2f& anchorOffset) const
{
    if (m_Text.empty())
        return nullptr;
    Font* font = nullptr;
    Material* material = nullptr;
    if (!GetFontAndMaterial(font, material))
        return nullptr;
    CachedTextMesh* entry = GetCachedTextMesh(ToUTF16(m_Text), font, m_Anchor, m_Alignment, m_RichText,
                                              m_PixelCorrect, m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing,
                                              m_FontStyle);
    if (entry == nullptr)
        return nullptr;
    const float w = entry->textRect.width;
    const float h = entry->textRect.height;
    anchorOffset = entry->GetAnchorOffset(Rectf(0, 0, -w, 2 * h));
    return entry;
}

void GUIText::Draw(const Rectf& r)
{
    Vector2f offset;
    CachedTextMesh* entry = GetTextMesh(offset);
    GfxDevice* device = GetGfxDevice();
    Transform* transform = GetTransformPtr();
    if (entry == nullptr || device == nullptr || transform == nullptr)
        return;
    Mesh* mesh = entry->GetMesh();
    if (mesh == nullptr || mesh->GetIndexBuffer().empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    // GetTextMesh has just made this same lookup and succeeded, so the result is not tested again.
    GetFontAndMaterial(font, material);
    GfxMatricesScope matrices(*device);

    const float w = entry->textRect.width;
    float ax = offset.x;
    // Centred text moves right by half its width, right-aligned text by all of it. The half is
    // snapped in pixel mode, so a width of 101 shifts by 51, not 50.5.
    if (m_Alignment == 1)
        ax += m_PixelCorrect ? Snap(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        ax += w;
    const Vector3f position = transform->GetPosition();
    Matrix4x4f world;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, r.width, r.height), *device, true, false);
        // A position of 0.5 in an area 801 wide is 400.5, which snaps to 401. The pixel offset
        // applies in this branch only.
        const float px = Snap(position.x * r.width + m_PixelOffset.x);
        const float py = Snap(position.y * r.height + m_PixelOffset.y);
        world.SetTranslate(Vector3f(px, py, 0));
        world.Scale(Vector3f(1, -1, 1));
        world.Translate(Vector3f(ax, -offset.y, 0));
    }
    else
    {
        Matrix4x4f projection;
        projection.SetOrtho(0, 1, 0, 1, -1, 100);
        device->SetProjectionMatrix(projection);
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetViewMatrix(identity);
        const Vector3f diagonal = transform->GetWorldScaleDiagonal();
        // The projection here runs from 0 to 1, so the mesh is scaled into viewport units. The
        // negative vertical factor does the flip that the -1 scale does in the pixel branch.
        const float sx = diagonal.x * font->GetPixelScale() * kViewportTextScale;
        const float sy = diagonal.y * font->GetPixelScale() * -kViewportTextScale;
        world.SetTranslate(Vector3f(position.x + ax * sx, position.y - offset.y * sy, 0));
        world.Scale(Vector3f(sx, sy, 1));
    }
    device->SetWorldMatrix(world);
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const VertexChannelBinding* channels = material->SetPass(pass))
            entry->Render(*channels);
}

// The rect argument is ignored; the window rect from the camera manager is used, and is empty
// without a manager.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    Vector2f offset;
    CachedTextMesh* entry = GetTextMesh(offset);
    Transform* transform = GetTransformPtr();
    if (entry == nullptr || transform == nullptr)
        return Rectf(0, 0, 0, 0);
    const float w = entry->textRect.width;
    const float h = entry->textRect.height;
    const Rectf window = WindowRect();
    const Vector3f position = transform->GetPosition();
    if (m_PixelCorrect)
    {
        const float x = Snap(window.width * position.x + m_PixelOffset.x) + offset.x;
        // The height is subtracted to reach the lower edge, since the text hangs down from its
        // anchor point. In a window 600 high with position 0.5, no offsets and height 20, y is 300
        // - 20 = 280.
        const float y = Snap(window.height * position.y + m_PixelOffset.y) + offset.y - h;
        return Rectf(x, y, w, h);
    }
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    const Vector3f diagonal = transform->GetWorldScaleDiagonal();
    const float sx = diagonal.x * font->GetPixelScale() * kViewportTextScale;
    const float sy = diagonal.y * font->GetPixelScale() * -kViewportTextScale;
    Rectf rect((position.x + offset.x * sx) * window.width, (position.y - offset.y * sy) * window.height,
               w * sx * window.width, h * sy * window.height);
    // A positive vertical scale makes sy negative, and the height with it. A rect at y 300 with
    // height -300 becomes y 0 with height 300, covering the same area.
    if (rect.height < 0)
    {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
    return rect;
}

// ---- transfer ----

template <class TransferFunction>
void GUIText::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the order of the data, so moving one changes the stored layout.
    SetTransferVersion(transfer, kGUITextVersion);
    transfer.TransferString(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    BeginTransferRecord(transfer, "m_PixelOffset", "Vector2f", &m_PixelOffset);
    transfer.Transfer(m_PixelOffset.x, "x");
    transfer.Transfer(m_PixelOffset.y, "y");
    EndTransferRecord(transfer);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.TransferPPtr(m_Font, "m_Font", "PPtr<Font>");
    transfer.TransferPPtr(m_Material, "m_Material", "PPtr<Material>");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    // The colour travels as one 32-bit value. It is filled first so that writing has the current
    // colour to emit, and copied back only when reading.
    uint32_t rgba = 0;
    std::memcpy(&rgba, &m_Color, sizeof(rgba));
    BeginTransferRecord(transfer, "m_Color", "ColorRGBA", &m_Color);
    SetTransferVersion(transfer, kColorVersion);
    transfer.Transfer(rgba, "rgba");
    EndTransferRecord(transfer);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        std::memcpy(&m_Color, &rgba, sizeof(rgba));
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

// Brings fields back into range after a read or a new pixel offset. The font style keeps its two
// lowest bits, so 6 becomes 2. NaN and infinity fall back to the values Reset uses.
void GUIText::ClampStoredFields()
{
    m_Anchor = std::clamp<int16_t>(m_Anchor, 0, 8);
    m_Alignment = std::clamp<int16_t>(m_Alignment, 0, 2);
    m_FontSize = std::clamp(m_FontSize, 0, kMaxStoredFontSize);
    m_FontStyle &= 3;
    if (!std::isfinite(m_LineSpacing))
        m_LineSpacing = 1.0f;
    if (!std::isfinite(m_TabSize))
        m_TabSize = 4.0f;
    if (!std::isfinite(m_PixelOffset.x) || !std::isfinite(m_PixelOffset.y))
        m_PixelOffset = Vector2f(0, 0);
}

void GUIText::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void GUIText::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    ClampStoredFields();
}

// Visits the references directly instead of through TransferFields, so a new PPtr field must be
// added here too or it keeps its old ID.
void GUIText::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.RemapPPtr(m_Font);
    transfer.RemapPPtr(m_Material);
}

void GUIText::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "GUIText", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void RegisterGUITextClass()
{
    RegisterClassCallbacks(kGUITextClassID, guitext_detail::RegisterClass, nullptr, nullptr, nullptr);
}
