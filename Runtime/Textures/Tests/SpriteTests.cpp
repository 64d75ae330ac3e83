// Sprites: bounds, padding and texture rectangles, texture coordinates from
// positions, the end of a sprite, and the stored form with its index check.

#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
// Checks what a sprite derives from its rectangle and render data, and what survives destruction
// and storage. Tests edit the SpriteRenderData directly, so they also set uvsDirty by hand. That
// flag drives the texture coordinates: UpdateUVsIfDirty computes them from the positions and
// clears it, a texture reload sets it again, and it stays set while the texture cannot be
// resolved.
class SpriteTest : public TextureTest
{
protected:
    // A sprite of one quad whose coordinates come from its positions.
    Sprite* QuadSprite(Texture2D* texture)
    {
        Sprite* sprite = Make<Sprite>();
        SpriteRenderData& data = sprite->GetRenderData();
        // Instance ID 0 stands for no texture.
        data.texture = texture != nullptr ? texture->GetInstanceID() : 0;
        data.vertices = {{Vector3f(0, 0, 0), Vector2f()}, {Vector3f(50, 30, 0), Vector2f()}};
        // With two vertices the triangle has to repeat one; what matters is that no index exceeds
        // 1.
        data.indices = {0, 1, 1};
        data.settingsRaw = kSpriteUVsFromPositions;
        // An identity mapping: a position of 50 stays 50 and is then divided by the texture width.
        data.uvTransform = Vector4f(1, 0, 1, 0);
        data.uvsDirty = true;
        return sprite;
    }
};

TEST_F(SpriteTest, BoundsPaddingAndTextureRectangles)
{
    Sprite* sprite = Make<Sprite>();
    sprite->SetRect(Rectf(0, 0, 200, 100));
    AABB bounds = sprite->GetBounds();
    EXPECT_EQ(bounds.center, Vector3f(0, 0, 0));
    // At 100 pixels per unit, 200 x 100 pixels give half sizes of 1 and 0.5; the depth of 0.1 does
    // not come from the rectangle.
    EXPECT_EQ(bounds.extents, Vector3f(1, 0.5f, 0.1f));
    sprite->SetOffset(Vector2f(100, 50));
    // The bounds move against the offset: 100 and 50 pixels become -1 and -0.5 units.
    EXPECT_EQ(sprite->GetBounds().center, Vector3f(-1, -0.5f, 0));

    sprite->SetRect(Rectf(0, 0, 64, 64));
    SpriteRenderData& data = sprite->GetRenderData();
    data.textureRect = Rectf(16, 8, 50, 40);
    data.textureRectOffset = Vector2f(4, 8);
    // Left and bottom are the offset itself, 4 and 8. Right is 64 - 4 - 50 = 10 and top is 64 - 8
    // - 40 = 16.
    EXPECT_EQ(sprite->GetPadding(), Vector4f(4, 8, 10, 16));
    // No texture: the full range.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(0, 0, 1, 1));

    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 0));
    data.texture = texture->GetInstanceID();
    // Minimum and maximum corners: 16 + 50 = 66 across and 8 + 40 = 48 up, each divided by the
    // texture size.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(16.0f / 128, 8.0f / 64, 66.0f / 128, 48.0f / 64));
    sprite->SetBorder(Vector4f(6, 10, 12, 20));
    // Borders less what the padding already trims: 2, 2, 2 and 4 pixels.
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(18.0f / 128, 10.0f / 64, 64.0f / 128, 44.0f / 64));
    // The minimum size sums the full borders, 6 + 12 and 10 + 20, without taking off the padding.
    EXPECT_EQ(sprite->GetMinSize(), Vector2f(18, 30));
}

TEST_F(SpriteTest, CoordinatesDivideByTheSizeTheTextureIsSampledAt)
{
    // At this support level a 100 x 60 texture keeps its size without mipmaps but is sampled at
    // 128 x 64 with them.
    GetDeviceCaps().npotSupport = 1;
    struct Case
    {
        bool mipMaps;
        float width, height;
    } cases[] = {{false, 100, 60}, {true, 128, 64}};
    for (const Case& c : cases)
    {
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, c.mipMaps ? kTextureInitMipMaps : 0, 1, 0));
        Sprite* sprite = QuadSprite(texture);
        sprite->GetRenderData().UpdateUVsIfDirty();
        const SpriteVertex& corner = sprite->GetRenderData().vertices[1];
        // The same position gives 50 / 100 = 0.5 in the first case and 50 / 128, about 0.39, in
        // the second.
        EXPECT_FLOAT_EQ(corner.uv.x, 50 / c.width) << c.mipMaps;
        EXPECT_FLOAT_EQ(corner.uv.y, 30 / c.height) << c.mipMaps;
        EXPECT_FALSE(sprite->GetRenderData().uvsDirty);

        // Reloading textures asks every sprite to recompute.
        Texture::ReloadAll(true, true, false);
        EXPECT_TRUE(sprite->GetRenderData().uvsDirty);
    }

    // Without bit 7 the coordinates stay as stored; an unresolved texture waits.
    Sprite* plain = QuadSprite(nullptr);
    plain->GetRenderData().settingsRaw = 0;
    // The flag is cleared although nothing is computed, because there is nothing to wait for.
    plain->GetRenderData().UpdateUVsIfDirty();
    EXPECT_FALSE(plain->GetRenderData().uvsDirty);
    EXPECT_EQ(plain->GetRenderData().vertices[1].uv, Vector2f(0, 0));
    Sprite* waiting = QuadSprite(nullptr);
    waiting->GetRenderData().UpdateUVsIfDirty();
    // The flag must stay set, or the coordinates would not be computed once the texture can be
    // found.
    EXPECT_TRUE(waiting->GetRenderData().uvsDirty);
}

TEST_F(SpriteTest, DestructionWaitsItsFenceAndLetsGoOfItsUsers)
{
    Sprite* sprite = Make<Sprite>();
    // The test destroys the sprite itself below, so the fixture has to let go of it first.
    Forget(sprite);
    Object* owner = Make<Texture2D>();
    MeshUserNode user(owner);
    // The node lives on the stack and is linked into the sprite's list, so destroying the sprite
    // has to unlink it.
    sprite->GetObjectUsers().PushFront(user);
    sprite->SetDrawFence(42);
    // Cleared here so that the count below covers only the destruction.
    device.calls.clear();
    DestroySingleObject(sprite);
    ASSERT_EQ(Count("WaitOnCPUFence"), 1u);
    EXPECT_EQ(device.CallsNamed("WaitOnCPUFence")[0].ints[0], 42);
    EXPECT_FALSE(user.IsInList());
}

TEST_F(SpriteTest, StoredSpritesRoundTripAndBadIndicesKeepNoMesh)
{
    Sprite* source = QuadSprite(nullptr);
    source->SetName("S");
    source->SetRect(Rectf(1, 2, 30, 40));
    source->SetPixelsToUnits(50);
    // Not zero, so that the zero read back below proves the coordinate was left out of the stored
    // form.
    source->GetRenderData().vertices[1].uv = Vector2f(0.5f, 0.5f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    Sprite* copy = Make<Sprite>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetRect(), Rectf(1, 2, 30, 40));
    EXPECT_EQ(copy->GetPixelsToUnits(), 50.0f);
    const SpriteRenderData& data = copy->GetRenderData();
    ASSERT_EQ(data.vertices.size(), 2u);
    EXPECT_EQ(data.vertices[1].pos, Vector3f(50, 30, 0));
    // Only positions are stored.
    EXPECT_EQ(data.vertices[1].uv, Vector2f(0, 0));
    EXPECT_EQ(data.indices, (std::vector<uint16_t>{0, 1, 1}));
    EXPECT_EQ(data.settingsRaw, uint32_t(kSpriteUVsFromPositions));

    // Two vertices allow indices 0 and 1 only. Writing still succeeds, as the check happens on
    // reading.
    source->GetRenderData().indices = {0, 1, 2};
    bytes.clear();
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    Sprite* bad = Make<Sprite>();
    // The outcome is judged by the message and the emptied mesh, not by the return value.
    ReadObjectFromVector(*bad, bytes, 0);
    EXPECT_TRUE(log.Contains("Sprite 'S': index 2 is past its 2 vertices"));
    // Vertices and indices are dropped together, so neither list is left without the other.
    EXPECT_TRUE(bad->GetRenderData().vertices.empty());
    EXPECT_TRUE(bad->GetRenderData().indices.empty());
}
}
