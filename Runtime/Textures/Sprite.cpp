/*
 * Keeps a sprite, a rectangle of a texture with its mesh, and derives from it the vertex UVs,
 * bounds, padding, UV rectangles and pixel outlines. Only vertex positions are serialized, so
 * reading marks the UVs dirty and AwakeFromLoad has them computed from position, transform and
 * texture size. The texture is held as an instance ID and resolved anew at each use, so the
 * methods that need it each handle its absence. One Transfer template serves writing, reading and
 * the type tree, which keeps the three layouts identical. Outline tracing cuts the sprite's pixels
 * out of the decoded texture, traces them and maps the points into the space of the bounds.
 */
#include "Runtime/Textures/Sprite.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Sprites/OutlineGenerator.h"
#include "Runtime/Textures/TextureSize.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace sprite_detail
{
constexpr int32_t kVectorFieldFlags = 0x200000;
constexpr int32_t kRecordVersion = 2;
// A stored vertex is its position alone.
constexpr size_t kStoredVertexSize = 12;

const char* const kRectFields[4] = {"x", "y", "width", "height"};
const char* const kVectorFields[4] = {"x", "y", "z", "w"};

// A record of floats: a node of its own in the type tree, the floats alone in the stream.
// Each float by its own member, so that no pointer walks past the member it was taken from.
template <class TransferFunction>
void TransferFloats(TransferFunction& transfer, const char* name, const char* typeName,
                    std::initializer_list<float*> values, const char* const* fieldNames, int32_t fieldFlags,
                    int32_t version)
{
    // The first float's address stands for the record, so the list must not be empty.
    BeginTransferRecord(transfer, name, typeName, *values.begin(), fieldFlags);
    // Version 0 means that the record sets no version.
    if (version != 0)
        SetTransferVersion(transfer, version);
    const char* const* fieldName = fieldNames;
    // Names are paired with values by position, so fieldNames needs at least as many entries.
    // Shorter vectors use the leading names of the same table.
    for (float* value : values)
        transfer.Transfer(*value, *fieldName++);
    EndTransferRecord(transfer);
}

template <class TransferFunction>
void TransferRect(TransferFunction& transfer, const char* name, Rectf& rect)
{
    TransferFloats(transfer, name, "Rectf", {&rect.x, &rect.y, &rect.width, &rect.height}, kRectFields,
                   kNoFieldFlags, kRecordVersion);
}

template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, const char* name, Vector2f& v)
{
    TransferFloats(transfer, name, "Vector2f", {&v.x, &v.y}, kVectorFields, kVectorFieldFlags, 0);
}

template <class TransferFunction>
void TransferVector4(TransferFunction& transfer, const char* name, Vector4f& v)
{
    TransferFloats(transfer, name, "Vector4f", {&v.x, &v.y, &v.z, &v.w}, kVectorFields, kVectorFieldFlags, 0);
}

// Null when the ID resolves to nothing or to an object that is not a texture; the class check has
// to come before the static cast.
Texture* ResolveTexture(int32_t instanceID)
{
    Object* object = ResolveInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object) : nullptr;
}

constexpr int kMaxOutlineExtrude = 32;
constexpr float kOutlineOffset = 1.0f;
const char kUnreadableOutlineTexture[] =
    "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?";

// A rectangle edge as a whole pixel index inside 0..limit.
int ClampedPixelEdge(float edge, int limit)
{
    // Written as a negated comparison so that NaN also yields 0 instead of reaching the cast to
    // int.
    if (!(edge > 0.0f))
        return 0;
    // The comparison is done in float before the cast, so an edge too large for an int becomes the
    // limit. With a limit of 64, 63.0 gives 63 and 70.0 gives 64.
    return edge >= float(limit) ? limit : int(edge);
}

// Adapter with the signature the outline hook expects; note that paths comes last here but third
// in GenerateOutline. Objects that are not sprites leave paths untouched.
void TraceSpriteOutline(const Object& object, int alphaTolerance, bool holeDetection, int extrude, float detail,
                        Polygon2D::PathList& paths)
{
    if (object.IsDerivedFrom(kSpriteClassID))
        static_cast<const Sprite&>(object).GenerateOutline(alphaTolerance, holeDetection, paths, extrude, detail);
}

void RegisterClass()
{
    SetSpriteOutlineGenerator(TraceSpriteOutline);
    // The base class goes first because the registration below names it as the parent.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kSpriteClassID, kNamedObjectClassID, "Sprite", sizeof(Sprite), ProduceObject<Sprite>,
                          false);
}
}

using namespace sprite_detail;

// Converts the sprite rectangle to whole texture pixels and settles the tracing parameters. Low
// edges are rounded down and high edges up, so partly covered pixels are included: x 10.5 with
// width 20 in a 64 pixel texture covers 10 to 31, a width of 21. False means that no pixel is left
// inside the texture.
bool Sprite::ComputeOutlineRequest(int textureWidth, int textureHeight, int extrude, float detail,
                                   SpriteOutlineRequest& request) const
{
    // A rectangle reaching before the texture is clamped to it as well.
    request.x = ClampedPixelEdge(std::floor(m_Rect.x), textureWidth);
    request.y = ClampedPixelEdge(std::floor(m_Rect.y), textureHeight);
    // The clamped start is subtracted from the clamped end, so a cut-off part shortens the width:
    // x -4 with width 10 gives start 0 and width 6. A rectangle wholly past either side ends with
    // width 0.
    request.width = ClampedPixelEdge(std::ceil(m_Rect.x + m_Rect.width), textureWidth) - request.x;
    request.height = ClampedPixelEdge(std::ceil(m_Rect.y + m_Rect.height), textureHeight) - request.y;
    // A negative argument selects the sprite's own extrude. It is limited while still unsigned, so
    // a huge value cannot turn negative in the cast.
    if (extrude < 0)
        extrude = int(std::min<uint32_t>(m_Extrude, kMaxOutlineExtrude));
    // The lower bound applies to both sources, so an extrude of 0 becomes 1.
    request.extrude = std::clamp(extrude, 1, kMaxOutlineExtrude);
    // Negative detail is passed on unchanged; otherwise the scale is inverted and capped, so 0.25
    // becomes 0.75 and anything from 1 upwards becomes 0.
    request.detail = detail < 0.0f ? detail : 1.0f - std::min(detail, 1.0f);
    return request.width > 0 && request.height > 0;
}

// Maps a point in pixels of the cut-out block to sprite units. For a 64 by 32 block matching the
// rectangle, with no offset and 100 pixels per unit, point (64, 0) becomes (0.32, -0.16), a corner
// of what GetBounds reports.
Vector2f Sprite::OutlinePointToSpriteSpace(float x, float y, const SpriteOutlineRequest& request) const
{
    const float originX = float(request.width) / 2.0f + m_Offset.x - (m_Rect.x - float(request.x));
    const float originY = float(request.height) / 2.0f + m_Offset.y - (m_Rect.y - float(request.y));
    return Vector2f((x - originX) / m_PixelsToUnits, (y - originY) / m_PixelsToUnits);
}

// Replaces paths with one path per traced contour. Every early return leaves paths as the caller
// passed it, and a sprite without a texture returns without a message.
void Sprite::GenerateOutline(int alphaTolerance, bool holeDetection, Polygon2D::PathList& paths, int extrude,
                             float detail) const
{
    const Texture* texture = ResolveTexture(m_RD.texture);
    if (texture == nullptr)
        return;
    SpriteOutlineRequest request;
    if (!ComputeOutlineRequest(texture->GetDataWidth(), texture->GetDataHeight(), extrude, detail, request))
    {
        ErrorStringObject("Sprite outline generation failed - the sprite rectangle lies outside its texture",
                          GetInstanceID());
        return;
    }
    const int textureWidth = texture->GetDataWidth();
    // Four bytes per pixel for the full top mip. Widening to size_t before multiplying keeps large
    // textures from overflowing int.
    std::vector<uint8_t> whole(size_t(textureWidth) * size_t(texture->GetDataHeight()) * 4);
    // The class test short-circuits, so the cast and the decoding are reached only for a
    // Texture2D; other textures are reported as unreadable.
    const bool readable = texture->IsDerivedFrom(kTexture2DClassID) &&
                          static_cast<const Texture2D*>(texture)->DecodeMipToRGBA32(0, whole.data());
    if (!readable)
    {
        ErrorStringObject(kUnreadableOutlineTexture, GetInstanceID());
        return;
    }
    const size_t blockRowBytes = size_t(request.width) * 4;
    std::vector<uint8_t> block(blockRowBytes * size_t(request.height));
    // Copies the rectangle row by row, since its rows are not adjacent in the full image. For a
    // request at (2, 3) in a texture 64 wide, the first source byte is (3 * 64 + 2) * 4 = 776.
    for (int r = 0; r < request.height; ++r)
        std::copy_n(whole.data() + (size_t(request.y + r) * size_t(textureWidth) + size_t(request.x)) * 4,
                    blockRowBytes, block.data() + size_t(r) * blockRowBytes);
    // Assigning an empty vector gives the full image's memory back before tracing starts; clear()
    // would keep the capacity.
    whole = std::vector<uint8_t>();

    OutlineGenerator generator;
    generator.Generate(block.data(), request.width, request.height, alphaTolerance, holeDetection, request.extrude,
                       kOutlineSimplifyAreaCost, request.detail, kOutlineOffset);
    paths.resize(size_t(generator.GetPathCount()));
    for (int i = 0; i < generator.GetPathCount(); ++i)
    {
        const OutlinePath contour = generator.GetPath(i);
        Polygon2D::Path points;
        points.reserve(contour.points.size());
        for (const OutlinePoint& point : contour.points)
            points.push_back(OutlinePointToSpriteSpace(point.x, point.y, request));
        paths[size_t(i)] = std::move(points);
    }
}

// Recomputes the UVs when they are marked dirty; cheap to call repeatedly otherwise.
void SpriteRenderData::UpdateUVsIfDirty()
{
    if (!uvsDirty)
        return;
    // Without this setting the UVs are not derived from positions, so they stay as they are and
    // count as up to date.
    if ((settingsRaw & kSpriteUVsFromPositions) == 0)
    {
        uvsDirty = false;
        return;
    }
    const Texture* resolved = ResolveTexture(texture);
    // The flag stays set here, so a later call tries again once the texture can be resolved.
    if (resolved == nullptr)
        return;
    float width = float(resolved->GetDataWidth()), height = float(resolved->GetDataHeight());
    const bool powerOfTwo = IsPowerOfTwoSize(resolved->GetDataWidth()) && IsPowerOfTwoSize(resolved->GetDataHeight());
    // A 2D texture with a side that is not a power of two, and not usable that way, is measured by
    // its GL size instead of its data size.
    if (resolved->GetDimension() == 2 && !powerOfTwo && !resolved->IsNonPowerOfTwoUsable())
    {
        width = float(resolved->GetGLWidth());
        height = float(resolved->GetGLHeight());
    }
    // The transform holds scale and pixel offset for x in its x and y, and for y in its z and w.
    // With scale 100, offset 32 and width 64, positions -0.32 and 0.32 map to UVs 0 and 1.
    for (SpriteVertex& vertex : vertices)
    {
        vertex.uv.x = (vertex.pos.x * uvTransform.x + uvTransform.y) / width;
        vertex.uv.y = (vertex.pos.y * uvTransform.z + uvTransform.w) / height;
    }
    uvsDirty = false;
}

Sprite::Sprite(MemoryLabel label) : NamedObject(label)
{
}

Sprite::~Sprite()
{
    // The wait for the last draw's fence must precede the destruction of the members, which
    // include the mesh. With no device there is nothing to wait on.
    if (m_FencePending)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->WaitOnCPUFence(m_LastDrawFence);
        m_FencePending = false;
    }
    // Users are told while the members still exist, because the message carries this sprite's
    // pointer. The list is cleared only after the loop has walked it.
    if (HasMessageHandlerTable())
        m_Users.ForEachOwner(
            [&](Object* owner)
            {
                MessageData data = MessageData::FromObject(this, kSpriteClassID);
                SendMessageToComponent(*owner, kOnDidModifyMeshDelete, data);
            });
    m_Users.Clear();
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    m_RD.UpdateUVsIfDirty();
}

// Box in sprite units, with the shift added after scaling. A 64 by 32 rectangle at 100 pixels per
// unit spans x -0.32 to 0.32; an offset of 32 in x moves that to -0.64 to 0.
AABB Sprite::GetBounds(float shiftX, float shiftY) const
{
    const float p = m_PixelsToUnits;
    const float halfWidth = m_Rect.width / (2.0f * p), halfHeight = m_Rect.height / (2.0f * p);
    const float minX = -halfWidth - m_Offset.x / p + shiftX, maxX = halfWidth - m_Offset.x / p + shiftX;
    const float minY = -halfHeight - m_Offset.y / p + shiftY, maxY = halfHeight - m_Offset.y / p + shiftY;
    // Corners are sorted because a negative size or scale would swap them. The fixed 0.1 on both
    // sides in z gives the flat sprite some depth.
    const Vector3f low(std::min(minX, maxX), std::min(minY, maxY), -0.1f);
    const Vector3f high(std::max(minX, maxX), std::max(minY, maxY), 0.1f);
    // AABB is built from the centre and half the size, not from two corners.
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

// Pixels between the full rectangle and the part kept in the texture, in the order low x, low y,
// high x, high y. A 64 by 64 rectangle with a 50 by 40 part at offset (4, 10) gives (4, 10, 10,
// 14).
Vector4f Sprite::GetPadding() const
{
    const Rectf& rect = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + rect.width),
                    m_Rect.height - (offset.y + rect.height));
}

// Minimum and maximum UV of the texture rectangle, or the full 0 to 1 range without a texture. A
// rectangle at (16, 0) of 32 by 32 in a 64 by 64 texture gives (0.25, 0, 0.75, 0.5).
Vector4f Sprite::GetOuterUV() const
{
    const Texture* texture = ResolveTexture(m_RD.texture);
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float width = float(texture->GetGLWidth()), height = float(texture->GetGLHeight());
    const Rectf& rect = m_RD.textureRect;
    return Vector4f(rect.x / width, rect.y / height, (rect.x + rect.width) / width, (rect.y + rect.height) / height);
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture* texture = ResolveTexture(m_RD.texture);
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float width = float(texture->GetGLWidth()), height = float(texture->GetGLHeight());
    const Rectf& rect = m_RD.textureRect;
    const Vector4f padding = GetPadding();
    // The border is measured from the full rectangle while the UVs start at the trimmed one, so
    // the padding is taken off each side. A border of 10 with an offset of 4 starts 6 pixels
    // inside the texture rectangle.
    return Vector4f((rect.x + m_Border.x - m_RD.textureRectOffset.x) / width,
                    (rect.y + m_Border.y - m_RD.textureRectOffset.y) / height,
                    (rect.x + rect.width - (m_Border.z - padding.z)) / width,
                    (rect.y + rect.height - (m_Border.w - padding.w)) / height);
}

// Position, colour and the first texture coordinates are reported even when not requested; normals
// and tangents only on request, and other requested channels are dropped.
uint32_t Sprite::GetAvailableChannels(uint32_t requested)
{
    return (requested & (kNormalChannelMask | kTangentChannelMask)) | kPositionChannelMask | kColorChannelMask |
           kTexCoord0ChannelMask;
}

// True for sprites that are not packed, and for packed ones only with rectangle packing.
bool Sprite::HasRectangleTextureRect() const
{
    return (m_RD.settingsRaw & kSpritePacked) == 0 || (m_RD.settingsRaw & kSpriteRectanglePacking) != 0;
}

// Only sets the flags; each sprite recomputes at its next UpdateUVsIfDirty. The search by class ID
// is what makes the cast valid.
void Sprite::MarkAllSpriteUVsDirty()
{
    std::vector<Object*> sprites;
    Object::FindObjectsOfType(kSpriteClassID, &sprites, false);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->GetRenderData().uvsDirty = true;
}

// The order and names of these calls define the stored layout, so changing them affects reading,
// writing and the type tree together.
template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    TransferRect(transfer, "m_Rect", m_Rect);
    TransferVector2(transfer, "m_Offset", m_Offset);
    TransferVector4(transfer, "m_Border", m_Border);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");

    BeginTransferRecord(transfer, "m_RD", "SpriteRenderData", &m_RD);
    transfer.TransferPPtr(m_RD.texture, "texture", "PPtr<Texture2D>");
    // Each vertex stores its position and no UV, which is why TransferRead has to mark the UVs
    // dirty.
    TransferRecordVector(transfer, m_RD.vertices, "vertices", "SpriteVertex", kStoredVertexSize,
                         [](TransferFunction& t, SpriteVertex& vertex)
                         {
                             SetTransferVersion(t, kRecordVersion);
                             TransferFloats(t, "pos", "Vector3f", {&vertex.pos.x, &vertex.pos.y, &vertex.pos.z},
                                            kVectorFields, kVectorFieldFlags, 0);
                         });
    transfer.TransferVectorOfValues(m_RD.indices, "indices");
    // The indices are 16 bits each, so an odd count can end off the alignment the following floats
    // start on.
    transfer.Align();
    TransferRect(transfer, "textureRect", m_RD.textureRect);
    TransferVector2(transfer, "textureRectOffset", m_RD.textureRectOffset);
    transfer.Transfer(m_RD.settingsRaw, "settingsRaw");
    TransferVector4(transfer, "uvTransform", m_RD.uvTransform);
    EndTransferRecord(transfer);
    transfer.Align();
}

void Sprite::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    Transfer(transfer);
}

void Sprite::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    Transfer(transfer);
    // UVs left from before the read no longer match the new positions, texture or transform.
    m_RD.uvsDirty = true;
    CheckRenderData();
}

// The texture is the one object reference in Transfer; a reference added there needs remapping
// here too.
void Sprite::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    transfer.RemapPPtr(m_RD.texture);
}

// Wraps the fields in a root node and keeps the same order as TransferWrite, name first, so that
// the tree describes the stream.
void Sprite::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Sprite", this, kNoFieldFlags);
    TransferName(transfer);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Refuses a mesh whose indices would read past the vertices: with 4 vertices, 0 to 3 pass and 4
// fails. The first bad index empties both arrays, leaving a consistent empty mesh, while the rest
// of the sprite is kept.
void Sprite::CheckRenderData()
{
    const size_t vertexCount = m_RD.vertices.size();
    for (uint16_t index : m_RD.indices)
        if (index >= vertexCount)
        {
            ErrorStringObject(FormatString("Sprite '%s': index %u is past its %u vertices; the sprite keeps no mesh",
                                           GetName(), unsigned(index), unsigned(vertexCount)),
                              GetInstanceID());
            m_RD.vertices.clear();
            m_RD.indices.clear();
            return;
        }
}

// Supplies just the registration callback, which also installs the outline hook; the other three
// are null.
void RegisterSpriteClass()
{
    RegisterClassCallbacks(kSpriteClassID, sprite_detail::RegisterClass, nullptr, nullptr, nullptr);
}
