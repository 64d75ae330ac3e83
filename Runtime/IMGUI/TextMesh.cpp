/*
 * Turns a string, a font and layout settings into a mesh and gives it to the mesh renderer on the
 * same game object. Setters store a changed value and call ApplyToMesh, which fetches laid-out
 * geometry from the text mesh cache, copies it through a scale and offset matrix into the
 * component's own mesh and assigns that mesh. One field list serves writing, reading and type
 * trees; a read then clamps what it got. The font and the mesh are kept as instance IDs and looked
 * up at each use, so code here handles a lookup that finds nothing.
 */
#include "Runtime/IMGUI/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Core/UTFConversion.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace textmesh_detail
{
// Both version numbers go into the transferred data, so they belong to the field layout in
// TransferFields and change with it.
constexpr int32_t kTextMeshVersion = 3;
constexpr int32_t kColorVersion = 2;
constexpr int kOwnMeshHideFlags = 13;
constexpr int32_t kMaxStoredFontSize = 1000;

// Null without a game object or without a renderer of exactly this class, so callers test the
// result. The exact class query is what makes the downcast valid.
MeshRenderer* ExactMeshRenderer(const TextMesh& text)
{
    GameObject* gameObject = text.GetGameObjectPtr();
    Component* renderer = gameObject != nullptr ? gameObject->QueryComponentExactClass(kMeshRendererClassID) : nullptr;
    return static_cast<MeshRenderer*>(renderer);
}

std::u16string ToUTF16(const std::string& text)
{
    std::vector<UTF16> units;
    UTF8StringToUTF16Array(text, units);
    return std::u16string(units.begin(), units.end());
}

// Covers a component added after the text: an own mesh that already exists is handed over again.
// The cast relies on the handler being registered for the text mesh class.
void DidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->ApplyToMeshRenderer();
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kTextMeshClassID, kComponentClassID, "TextMesh", sizeof(TextMesh), ProduceObject<TextMesh>,
                          false);
}

void InitializeClass()
{
    RegisterMessageHandler(kTextMeshClassID, kOnDidAddComponent, DidAddComponent, kNoMessageParameter);
}

bool SameColor(ColorRGBA32 a, ColorRGBA32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}

// Names the screen text component's source also has (compiled into one unit with this one) are
// written qualified.
using namespace textmesh_detail;

TextMesh::TextMesh(MemoryLabel label) : Component(label) {}

TextMesh::~TextMesh()
{
    // The own mesh is created by GetMesh and owned here, so it goes with the component.
    if (Object* mesh = Object::IDToPointer(m_Mesh))
        DestroySingleObject(mesh);
}

void TextMesh::Reset()
{
    // Puts back the placement and spacing defaults only. Text, font, colour, font size, style and
    // rich text keep their values, and the mesh is not rebuilt.
    Component::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Alignment = 0;
    m_Anchor = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    if (!IsActive())
        return;
    // On a first load there is no own mesh yet, so this clears the renderer's mesh; ApplyToMesh
    // then creates and assigns one if the layout succeeds.
    ApplyToMeshRenderer();
    ApplyToMesh();
}

Font* TextMesh::GetFont() const
{
    if (Font* font = PPtr<Font>(m_Font).Get())
        return font;
    return GetDefaultTextFont();
}

Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = PPtr<Mesh>(m_Mesh).Get())
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemFont, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kCreatedAwakeFromLoad);
    mesh->SetHideFlags(kOwnMeshHideFlags);
    // Storing the ID lets the next call find this mesh. If the lookup ever fails, a fresh mesh
    // takes its place.
    m_Mesh = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::ApplyToMeshRenderer()
{
    if (!IsActive())
        return;
    // Does not create a mesh: an ID that no longer resolves is passed on as 0.
    if (MeshRenderer* renderer = ExactMeshRenderer(*this))
        renderer->SetSharedMesh(PPtr<Mesh>(m_Mesh).Get() != nullptr ? m_Mesh : 0);
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    CachedTextMesh* entry = GetCachedTextMesh(textmesh_detail::ToUTF16(m_Text), font, m_Anchor, m_Alignment, m_RichText, false,
                                              m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
    // Without a layout the own mesh and the renderer keep what they had.
    if (entry == nullptr || entry->GetMesh() == nullptr)
        return;
    const float w = entry->textRect.width;
    const float h = entry->textRect.height;
    const Vector2f offset = entry->GetAnchorOffset(Rectf(0, 0, -w, 2 * h));
    const float e = m_CharacterSize * (font != nullptr ? font->GetPixelScale() : 1.0f);
    float x = offset.x;
    // With a block 100 wide, alignment 1 moves x by 50 and alignment 2 by 100, before scaling.
    if (m_Alignment == 1)
        x += w * 0.5f;
    else if (m_Alignment == 2)
        x += w;
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(e, -e, e));
    // The anchor offset is in the cached mesh's units and needs the factor e; m_OffsetZ is not
    // scaled by it. With character size 0.5 and pixel scale 0.1, e is 0.05, so the cached point
    // (40, 10, 0) lands at (2 + 0.05x, -0.5 + 0.05 * offset.y, m_OffsetZ).
    matrix.SetPosition(Vector3f(x * e, offset.y * e, m_OffsetZ));

    const Mesh& cached = *entry->GetMesh();
    mesh->CopyTransformed(cached, matrix);
    AABB bounds;
    // Bounds go through the same matrix as the vertices, so a change to the matrix reaches both.
    TransformAABB(cached.GetBounds(), matrix, bounds);
    mesh->SetBounds(bounds);
    if (MeshRenderer* renderer = ExactMeshRenderer(*this))
        renderer->SetSharedMesh(m_Mesh);
}

// ---- setters ----

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(Font* font)
{
    const int32_t id = font != nullptr ? font->GetInstanceID() : 0;
    // A null font counts as ID 0, for which GetFont falls back to the default font.
    if (id == m_Font)
        return;
    m_Font = id;
    ApplyToMesh();
}

void TextMesh::SetOffsetZ(float offset)
{
    if (offset == m_OffsetZ)
        return;
    m_OffsetZ = offset;
    ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    if (size == m_CharacterSize)
        return;
    m_CharacterSize = size;
    ApplyToMesh();
}

void TextMesh::SetLineSpacing(float spacing)
{
    if (spacing == m_LineSpacing)
        return;
    m_LineSpacing = spacing;
    ApplyToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    if (SameColor(color, m_Color))
        return;
    m_Color = color;
    ApplyToMesh();
}

// Rebuilds nothing and limits nothing: pass values within the ranges of ClampStoredFields and call
// ApplyToMesh afterwards.
void TextMesh::SetLayoutFields(int16_t anchor, int16_t alignment, float tabSize, int32_t fontSize, int32_t fontStyle,
                               bool richText)
{
    m_Anchor = anchor;
    m_Alignment = alignment;
    m_TabSize = tabSize;
    m_FontSize = fontSize;
    m_FontStyle = fontStyle;
    m_RichText = richText;
}

// ---- transfer ----

template <class TransferFunction>
void TextMesh::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the data layout, shared by reader, writer and type tree, so
    // moving a line changes all of them. The Align calls follow the string and the flag, whose
    // sizes can leave the position unaligned.
    SetTransferVersion(transfer, kTextMeshVersion);
    transfer.TransferString(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.TransferPPtr(m_Font, "m_Font", "PPtr<Font>");
    uint32_t rgba = 0;
    std::memcpy(&rgba, &m_Color, sizeof(rgba));
    BeginTransferRecord(transfer, "m_Color", "ColorRGBA", &m_Color);
    SetTransferVersion(transfer, textmesh_detail::kColorVersion);
    transfer.Transfer(rgba, "rgba");
    EndTransferRecord(transfer);
    // Only a read brings in a new value. For the other transfers rgba already equals the colour,
    // and the branch is not compiled.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        std::memcpy(&m_Color, &rgba, sizeof(rgba));
}

void TextMesh::TransferWrite(BinaryWriteTransfer& transfer)
{
    Component::Transfer(transfer);
    TransferFields(transfer);
}

void TextMesh::TransferRead(BinaryReadTransfer& transfer)
{
    Component::Transfer(transfer);
    TransferFields(transfer);
    ClampStoredFields();
}

void TextMesh::ClampStoredFields()
{
    // A stored anchor of 12 becomes 8 and -1 becomes 0; a font style of 6 keeps its low two bits
    // and becomes 2.
    m_Anchor = std::clamp<int16_t>(m_Anchor, 0, 8);
    m_Alignment = std::clamp<int16_t>(m_Alignment, 0, 2);
    m_FontSize = std::clamp(m_FontSize, 0, textmesh_detail::kMaxStoredFontSize);
    m_FontStyle &= 3;
    for (float* value : {&m_OffsetZ, &m_CharacterSize, &m_LineSpacing, &m_TabSize})
        if (!std::isfinite(*value))
            *value = value == &m_OffsetZ ? 0.0f : value == &m_TabSize ? 4.0f : 1.0f;
}

void TextMesh::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Component::Transfer(transfer);
    // The font is the only reference stored; m_Mesh is never transferred and is made again when
    // needed.
    transfer.RemapPPtr(m_Font);
}

void TextMesh::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TextMesh", this, kNoFieldFlags);
    Component::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void RefreshAllTextMeshes()
{
    std::vector<Object*> meshes;
    Object::FindObjectsOfType(kTextMeshClassID, &meshes, false);
    // ApplyToMesh does not test for being active, so an inactive text mesh found here is laid out
    // too.
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}

void RegisterTextMeshClass()
{
    RegisterClassCallbacks(kTextMeshClassID, textmesh_detail::RegisterClass, textmesh_detail::InitializeClass,
                           nullptr, nullptr);
}
