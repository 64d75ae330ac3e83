#pragma once
// Sprite: a rectangle of a Texture2D with the small mesh that draws it: where
// the sprite's origin lies, how many texture pixels make one world unit, the
// nine-slice borders, and the render data (texture, vertex positions, 16-bit
// triangle indices, the rectangle used in the possibly packed texture and the
// transform from positions back to texture coordinates). Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/Polygon2D.h"

struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};

// Bits of SpriteRenderData::settingsRaw.
enum SpritePackingSettings
{
    kSpritePacked = 1 << 0,
    kSpriteRectanglePacking = 1 << 1,
    kSpriteUVsFromPositions = 1 << 7,
};

struct SpriteRenderData
{
    int32_t texture = 0; // instance ID of the Texture2D
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw = 0;
    Vector4f uvTransform = Vector4f(1.0f, 0.0f, 1.0f, 0.0f);
    bool uvsDirty = true;

    // With settings bit 7, texture coordinates from the positions through
    // uvTransform, divided by the size the texture is sampled at; waits while the
    // texture cannot be resolved.
    void UpdateUVsIfDirty();
};

// The pixel block and generator arguments of one outline request.
struct SpriteOutlineRequest
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int extrude = 1;
    float detail = 0.0f;
};

class Sprite : public NamedObject
{
public:
    static constexpr int kClassID = kSpriteClassID;

    explicit Sprite(MemoryLabel label);
    // Waits for a pending fence, then tells the users the sprite goes away.
    ~Sprite() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    // Box in sprite space, shifted by (x, y).
    AABB GetBounds(float shiftX = 0.0f, float shiftY = 0.0f) const;
    // The transparent margins (left, bottom, right, top) in pixels.
    Vector4f GetPadding() const;
    // (left u, bottom v, right u, top v) of the texture rectangle; (0, 0, 1, 1) without a texture.
    Vector4f GetOuterUV() const;
    // The same for the rectangle shrunk by the borders.
    Vector4f GetInnerUV() const;
    // Position, colour and first texture coordinate always; normals and tangents when asked.
    static uint32_t GetAvailableChannels(uint32_t requested);
    // False for a tightly packed sprite, whose texture rectangle means nothing.
    bool HasRectangleTextureRect() const;
    // Left plus right and bottom plus top border.
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }

    // Traces the opaque pixels of the sprite's texture rectangle into closed paths
    // in sprite space. extrude < 0 takes the sprite's own; the generator gets at
    // least 1 and at most 32. detail in 0..1 is handed on as 1 - detail, a negative
    // one unchanged (the generator picks). Without a texture, with an unreadable
    // one (logged) or a rectangle outside it the paths stay as they were.
    void GenerateOutline(int alphaTolerance, bool holeDetection, Polygon2D::PathList& paths, int extrude,
                         float detail) const;
    // The pixel block of the rectangle clamped to a texture of that size and the
    // generator's arguments; false when the block is empty.
    bool ComputeOutlineRequest(int textureWidth, int textureHeight, int extrude, float detail,
                               SpriteOutlineRequest& request) const;
    // A point in pixels of the request's block, in sprite-space units.
    Vector2f OutlinePointToSpriteSpace(float x, float y, const SpriteOutlineRequest& request) const;

    // The device fence of the last frame that drew the sprite.
    void SetDrawFence(uint32_t fence)
    {
        m_LastDrawFence = fence;
        m_FencePending = true;
    }
    MeshUserList& GetObjectUsers() { return m_Users; }

    // Every live sprite recomputes its texture coordinates (after textures reloaded).
    static void MarkAllSpriteUVsDirty();

private:
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Refuses render data whose indices reach past the vertices.
    void CheckRenderData();

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    uint32_t m_LastDrawFence = 0;
    bool m_FencePending = false;
    MeshUserList m_Users;
};

void RegisterSpriteClass();
