// Sprite outlines: which pixels are read, the arguments the outline generator
// gets, the mapping into sprite space, and polygon paths traced from a sprite.

#include <algorithm>

#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Polygon2D.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
// Exercises the path from a sprite's rectangle to a traced polygon. ComputeOutlineRequest turns
// the rectangle into a whole-pixel window with adjusted generator arguments, and
// OutlinePointToSpriteSpace needs that same request to map contour points back. The last two tests
// run the whole chain through Polygon2D and GenerateOutline. Tests of the numbers alone pass a
// texture size directly; the others build a sprite on a texture with the two helpers.
class SpriteOutlineTest : public TextureTest
{
protected:
    // A 64 x 64 RGBA32 texture, transparent but for an opaque square 16..47.
    Texture2D* SquareTexture()
    {
        Texture2D* texture = Make<Texture2D>();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 0));
        uint8_t* pixels = texture->GetRawImageData();
        // Only byte 3 of each pixel, the alpha, is written, since the outline depends on opacity.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[(y * 64 + x) * 4 + 3] = (x >= 16 && x < 48 && y >= 16 && y < 48) ? 255 : 0;
        return texture;
    }

    Sprite* SpriteOn(Texture2D* texture, const Rectf& rect)
    {
        Sprite* sprite = Make<Sprite>();
        // The texture is referred to by instance ID, not by pointer.
        sprite->GetRenderData().texture = texture->GetInstanceID();
        sprite->SetRect(rect);
        sprite->SetOffset(Vector2f(0, 0));
        // At 100 pixels per unit the 64-pixel sprite spans 0.64 units, which the expected
        // coordinates below rely on.
        sprite->SetPixelsToUnits(100);
        return sprite;
    }
};

TEST_F(SpriteOutlineTest, RectangleIsClampedToTheTexture)
{
    struct Case
    {
        Rectf rect;
        bool usable;
        int x, y, width, height;
    };
    // Edges widen to whole pixels, then clamp to 0..64. In the first row 10.5..40.5 becomes
    // 10..41, 31 wide; in the second 50..80 is cut to 50..64, 14 wide. A rectangle that is empty,
    // negative or wholly outside is refused.
    const Case cases[] = {
        {Rectf(10.5f, 20.2f, 30, 40), true, 10, 20, 31, 41},
        {Rectf(50, 40, 30, 30), true, 50, 40, 14, 24},
        {Rectf(-5, -3, 10, 10), true, 0, 0, 5, 7},
        {Rectf(10, 10, 0, 0), false, 10, 10, 0, 0},
        {Rectf(10, 10, -5, 5), false, 10, 10, -5, 5},
        {Rectf(70, 0, 5, 5), false, 64, 0, 0, 5},
    };
    Sprite* sprite = Make<Sprite>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", " << c.rect.height);
        sprite->SetRect(c.rect);
        SpriteOutlineRequest request;
        EXPECT_EQ(sprite->ComputeOutlineRequest(64, 64, 0, 0.25f, request), c.usable);
        EXPECT_EQ(request.x, c.x);
        EXPECT_EQ(request.y, c.y);
        // The start is compared even for a refused rectangle, the size only for a usable one.
        if (c.usable)
        {
            EXPECT_EQ(request.width, c.width);
            EXPECT_EQ(request.height, c.height);
        }
    }
}

TEST_F(SpriteOutlineTest, ExtrudeAndDetailReachTheGeneratorAdjusted)
{
    Sprite* sprite = Make<Sprite>();
    sprite->SetRect(Rectf(0, 0, 8, 8));
    sprite->SetExtrude(5);
    // Pairs of the extrusion asked for and the one handed on: 0 is raised to 1, 100 is cut to 32,
    // -1 takes the sprite's own 5, and 7 passes through.
    const std::pair<int, int> extrudes[] = {{0, 1}, {100, 32}, {-1, 5}, {7, 7}};
    for (const auto& [given, handed] : extrudes)
    {
        SpriteOutlineRequest request;
        ASSERT_TRUE(sprite->ComputeOutlineRequest(64, 64, given, 0.25f, request));
        EXPECT_EQ(request.extrude, handed) << given;
        EXPECT_FLOAT_EQ(request.detail, 0.75f);
    }
    // Detail is handed on inverted, as 1 minus the value held to 0..1: 0.25 gives 0.75 and 2 gives
    // 0. The value -1 is an exception and passes unchanged.
    const std::pair<float, float> details[] = {{0.25f, 0.75f}, {2.0f, 0.0f}, {-1.0f, -1.0f}, {0.0f, 1.0f}};
    for (const auto& [given, handed] : details)
    {
        SpriteOutlineRequest request;
        ASSERT_TRUE(sprite->ComputeOutlineRequest(64, 64, 0, given, request));
        EXPECT_FLOAT_EQ(request.detail, handed) << given;
    }
}

TEST_F(SpriteOutlineTest, ContourPointsMapIntoSpriteSpace)
{
    Sprite* sprite = SpriteOn(SquareTexture(), Rectf(0, 0, 64, 64));
    SpriteOutlineRequest request;
    ASSERT_TRUE(sprite->ComputeOutlineRequest(64, 64, 0, 0.25f, request));
    // With no offset the centre of the window is the origin. The corner (64, 0) lies 32 pixels
    // right of it and 32 below, so it maps to (0.32, -0.32).
    EXPECT_EQ(sprite->OutlinePointToSpriteSpace(32, 32, request), Vector2f(0, 0));
    EXPECT_EQ(sprite->OutlinePointToSpriteSpace(64, 0, request), Vector2f(0.32f, -0.32f));
    // The offset and a fractional rectangle start move the origin.
    sprite->SetOffset(Vector2f(2, 0));
    sprite->SetRect(Rectf(0.5f, 0, 63.5f, 64));
    // The request depends on the rectangle, so it has to be computed again after SetRect.
    ASSERT_TRUE(sprite->ComputeOutlineRequest(64, 64, 0, 0.25f, request));
    // The origin is now at 32 plus the offset of 2, less the half pixel at which the rectangle
    // starts: 33.5.
    EXPECT_EQ(sprite->OutlinePointToSpriteSpace(33.5f, 32, request), Vector2f(0, 0));
}

TEST_F(SpriteOutlineTest, PolygonTracedFromASpriteFollowsItsOpaquePixels)
{
    ASSERT_NE(GetSpriteOutlineGenerator(), nullptr);
    Sprite* sprite = SpriteOn(SquareTexture(), Rectf(0, 0, 64, 64));
    Polygon2D plain, shifted;
    ASSERT_TRUE(plain.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, true, 0.25f));
    // Same arguments but for the offset, so any difference between the two polygons comes from it.
    ASSERT_TRUE(shifted.GenerateFromSprite(*sprite, Vector2f(0.5f, 0), 200, true, 0.25f));
    ASSERT_EQ(plain.GetPathCount(), 1);
    ASSERT_EQ(shifted.GetPathCount(), 1);
    const Polygon2D::Path& path = plain.GetPath(0);
    ASSERT_GE(path.size(), 4u);
    // The start values lie far outside the sprite, so the first point replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < path.size(); ++i)
    {
        EXPECT_EQ(shifted.GetPath(0)[i], Vector2f(path[i].x + 0.5f, path[i].y));
        minX = std::min(minX, path[i].x);
        maxX = std::max(maxX, path[i].x);
    }
    // The 32-pixel square centred in the sprite, grown by the extrusion and the outline offset.
    EXPECT_NEAR(minX, -0.16f, 0.03f);
    EXPECT_NEAR(maxX, 0.16f, 0.03f);
}

TEST_F(SpriteOutlineTest, UnreadableTextureLeavesThePathsAsTheyWere)
{
    Texture2D* texture = SquareTexture();
    // The second argument gives up the pixel memory after the upload, which the next line confirms
    // before the test relies on it.
    texture->Apply(false, true);
    ASSERT_EQ(texture->GetRawImageData(), nullptr);
    Sprite* sprite = SpriteOn(texture, Rectf(0, 0, 64, 64));
    // Two paths, one holding a marker point, so that a cleared, resized or overwritten list would
    // be noticed.
    Polygon2D::PathList paths(2);
    paths[1].push_back(Vector2f(3, 4));
    sprite->GenerateOutline(200, true, paths, 0, 0.25f);
    EXPECT_EQ(log.CountContaining("could not read texture pixel data. Did you forget to make the texture readable?"), 1u);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1][0], Vector2f(3, 4));

    // No texture: nothing, silently; a rectangle outside the texture: logged, nothing.
    Sprite* bare = Make<Sprite>();
    bare->GenerateOutline(200, true, paths, 0, 0.25f);
    Sprite* outside = SpriteOn(SquareTexture(), Rectf(80, 80, 10, 10));
    // The rectangle starts at 80, beyond the 64-pixel texture, so no pixels remain after clamping.
    outside->GenerateOutline(200, true, paths, 0, 0.25f);
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_EQ(log.CountContaining("sprite rectangle lies outside its texture"), 1u);
}
}
