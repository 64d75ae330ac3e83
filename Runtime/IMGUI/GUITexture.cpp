/*
 * Places a texture in camera pixels and draws it as a tinted nine-slice. Draw resolves the stored
 * texture ID, loads a pixel matrix and has BuildGeometry turn the rectangle from GetScreenRect
 * into a 4 × 4 grid, which goes with the shared nine-slice indices to DrawGUITextureGeometry.
 * Writing, reading and the type tree go through the one TransferFields, so their field order
 * agrees. Reading and SetBorders end in ClampStoredFields, so the geometry code can rely on finite
 * insets and borders that are not negative.
 */
#include "Runtime/IMGUI/GUITexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Textures/Texture.h"

namespace guitexture_element_detail
{
constexpr int32_t kRectVersion = 2;
// A border past this many pixels is no border any texture has.
constexpr int32_t kMaxBorder = 1 << 16;

void RegisterClass()
{
    // The base class comes first because the registration below refers to it by its ID.
    RegisterBaseClassIfMissing(kGUIElementClassID);
    Object::RegisterClass(kGUITextureClassID, kGUIElementClassID, "GUITexture", sizeof(GUITexture),
                          ProduceObject<GUITexture>, false);
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, so the rounding has no jump
// around zero.
float RoundToWholePixel(float value)
{
    return std::floor(value + 0.5f);
}
}

using namespace guitexture_element_detail;

void GUITexture::Reset()
{
    GUIElement::Reset();
    // The same values stand in the member initialisers and, for colour and inset, in the fallbacks
    // of ClampStoredFields; change them together.
    m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

Texture* GUITexture::GetTexture() const
{
    return PPtr<Texture>(m_Texture).Get();
}

void GUITexture::SetTexture(Texture* texture)
{
    // An ID of 0 stands for no texture; Draw then returns early.
    m_Texture = texture != nullptr ? texture->GetInstanceID() : 0;
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
    // A negative border becomes 0 and one above 65536 becomes 65536.
    ClampStoredFields();
}

Rectf GUITexture::GetScreenRect(const Rectf& r)
{
    // Without a transform both stay zero, so the rectangle is the pixel inset alone, measured from
    // the camera's lower left corner.
    Vector3f position(0, 0, 0);
    Vector3f scale(0, 0, 0);
    if (Transform* transform = GetTransformPtr())
    {
        position = transform->GetPosition();
        scale = transform->GetWorldScaleDiagonal();
    }
    const Rectf& inset = m_PixelInset;
    // The scale spreads the rectangle evenly around the position, and the inset then shifts and
    // widens it. With an 800 × 600 camera, position (0.5, 0.5), scale (0.25, 0.5) and inset (10,
    // 0, 20, 0), left is 10 + 800 × 0.375 = 310 and right is 30 + 800 × 0.625 = 530, with y from
    // 150 to 450. The camera rectangle's own x and y play no part.
    const float left = inset.x + r.width * (position.x - scale.x / 2);
    const float bottom = inset.y + r.height * (position.y - scale.y / 2);
    const float right = inset.x + inset.width + r.width * (position.x + scale.x / 2);
    const float top = inset.y + inset.height + r.height * (position.y + scale.y / 2);
    return Rectf(left, bottom, right - left, top - bottom);
}

void GUITexture::BuildGeometry(const Rectf& r, const Texture& texture, std::vector<GUIQuadVertex>& vertices)
{
    const Rectf s = GetScreenRect(r);
    // Both edges are rounded, not the size, so rectangles that share an edge still meet: x 10.4
    // with width 5.2 covers 10 to 16.
    const float x0 = RoundToWholePixel(s.x), x1 = RoundToWholePixel(s.x + s.width);
    const float y0 = RoundToWholePixel(s.y), y1 = RoundToWholePixel(s.y + s.height);
    // A texture without a size counts as one texel, which keeps the border divisions below from
    // dividing by zero.
    const float w = texture.GetDataWidth() > 0 ? static_cast<float>(texture.GetDataWidth()) : 1.0f;
    const float h = texture.GetDataHeight() > 0 ? static_cast<float>(texture.GetDataHeight()) : 1.0f;
    // Borders keep their pixel size on screen and become a share of the image in texture space. A
    // left border of 8 on a 32 texel wide image puts the second column 8 pixels in at u = 0.25.
    const float ys[4] = {y0, y0 + m_BottomBorder, y1 - m_TopBorder, y1};
    const float vs[4] = {0, m_BottomBorder / h, 1 - m_TopBorder / h, 1};
    const float xs[4] = {x0, x0 + m_LeftBorder, x1 - m_RightBorder, x1};
    const float us[4] = {0, m_LeftBorder / w, 1 - m_RightBorder / w, 1};
    const ColorRGBA32 color = ColorRGBA32::FromColorRGBA(m_Color);
    vertices.clear();
    // The vertex at a row and column gets index 4 × row + column, the numbering
    // AppendNineSliceIndices counts on.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices.push_back({Vector3f(xs[column], ys[row], 0), color, Vector2f(us[column], vs[row])});
}

void GUITexture::Draw(const Rectf& r)
{
    Texture* texture = GetTexture();
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    GfxMatricesScope matrices(*device);
    // The matrix starts at (0, 0) because GetScreenRect gives positions relative to the camera
    // rectangle.
    LoadPixelMatrix(Rectf(0, 0, r.width, r.height), *device, true, false);
    std::vector<GUIQuadVertex> vertices;
    BuildGeometry(r, *texture, vertices);
    std::vector<uint16_t> indices;
    AppendNineSliceIndices(indices);
    DrawGUITextureGeometry(vertices, indices, *texture, GetDefaultGUITextureMaterial());
}

// ---- transfer ----

template <class TransferFunction>
void GUITexture::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the stored layout; moving, adding or renaming one changes the
    // data that is written and the type tree with it.
    transfer.TransferPPtr(m_Texture, "m_Texture", "PPtr<Texture>");
    BeginTransferRecord(transfer, "m_Color", "ColorRGBA", &m_Color);
    transfer.Transfer(m_Color.r, "r");
    transfer.Transfer(m_Color.g, "g");
    transfer.Transfer(m_Color.b, "b");
    transfer.Transfer(m_Color.a, "a");
    EndTransferRecord(transfer);
    BeginTransferRecord(transfer, "m_PixelInset", "Rectf", &m_PixelInset);
    SetTransferVersion(transfer, kRectVersion);
    transfer.Transfer(m_PixelInset.x, "x");
    transfer.Transfer(m_PixelInset.y, "y");
    transfer.Transfer(m_PixelInset.width, "width");
    transfer.Transfer(m_PixelInset.height, "height");
    EndTransferRecord(transfer);
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::ClampStoredFields()
{
    // Infinities are replaced as well as NaN. Finite colour components outside 0 to 1 are kept.
    for (float* value : {&m_Color.r, &m_Color.g, &m_Color.b, &m_Color.a})
        if (!std::isfinite(*value))
            *value = 0.5f;
    for (float* value : {&m_PixelInset.x, &m_PixelInset.y, &m_PixelInset.width, &m_PixelInset.height})
        if (!std::isfinite(*value))
            *value = 0.0f;
    for (int32_t* border : {&m_LeftBorder, &m_RightBorder, &m_TopBorder, &m_BottomBorder})
        *border = std::clamp(*border, 0, kMaxBorder);
}

void GUITexture::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void GUITexture::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    // Loaded values reach the members without passing a setter, so they are checked here.
    ClampStoredFields();
}

void GUITexture::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    // The texture is the one object reference among this class's own fields. A new reference needs
    // a line here as well as in TransferFields.
    transfer.RemapPPtr(m_Texture);
}

void GUITexture::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The fields are nested under a root node, in the same order as TransferWrite puts them.
    transfer.BeginTransfer("Base", "GUITexture", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void RegisterGUITextureClass()
{
    // This only hands over the callback; the class itself is registered when the callback runs.
    RegisterClassCallbacks(kGUITextureClassID, guitexture_element_detail::RegisterClass, nullptr, nullptr, nullptr);
}
