// Raw images on a real canvas: the quad they draw for a texture and a rectangle of texture
// coordinates, the white texture without one, and their native size.
#include <gtest/gtest.h>

#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/RawImage.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::Rect;
using ZelvoEngine::RectTransform;
using ZelvoEngine::UIVertex;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::UI::RawImage;

class RawImageTest : public UIAssetTest
{
protected:
    Ref<RawImage> MakeRaw(Vector2 size)
    {
        Ref<RawImage> image = MakeGraphicOf<RawImage>("raw", MakeCanvas("canvas", 0), Vector2(0, 0), size);
        // With the pivot at the lower left corner, vertex 0 lies at the origin and vertex 2 at
        // (width, height), so positions can be compared with the size directly.
        managed::As<RectTransform>(image->get_transform())->set_pivot(Vector2(0, 0));
        return image;
    }
    // Fills a fresh list directly, without a canvas update, so the count holds only this call's
    // vertices.
    static Ref<managed::List<UIVertex>> Fill(const Ref<RawImage>& image)
    {
        auto list = managed::New<managed::List<UIVertex>>();
        image->FillVertices(list);
        return list;
    }
};

TEST_F(RawImageTest, WithoutATextureTheWhiteTextureFillsTheRectInItsColour)
{
    Ref<RawImage> image = MakeRaw(Vector2(64, 32));
    image->set_color(Color(1, 0, 0, 1));
    EXPECT_EQ(image->get_mainTexture().Get(), ZelvoEngine::UI::Graphic::s_WhiteTexture.Get());
    if (!ZelvoEngine::Object::op_Implicit(image->get_mainTexture().Get()))
    {
        // No built-in white texture in this process: the image has nothing to size by.
        EXPECT_EQ(Fill(image)->get_Count(), 0);
        // The image reads the shared static each time it needs its texture, so setting it here is
        // enough for the second fill to draw.
        ZelvoEngine::UI::Graphic::s_WhiteTexture = FlatTexture(4, 4, 0xFFFFFFFF);
    }
    Ref<managed::List<UIVertex>> quad = Fill(image);
    ASSERT_EQ(quad->get_Count(), 4);
    EXPECT_EQ(quad->get_Item(0).position, Vector3(0, 0, 0));
    EXPECT_EQ(quad->get_Item(2).position, Vector3(64, 32, 0));
    EXPECT_EQ(quad->get_Item(2).uv0, Vector2(1, 1));
    EXPECT_EQ(quad->get_Item(1).color.r, 255);
    EXPECT_EQ(quad->get_Item(1).color.g, 0);
    // The static is shared by all graphics and outlives this test; left set, it would hand later
    // tests this texture.
    ZelvoEngine::UI::Graphic::s_WhiteTexture = nullptr;
}

TEST_F(RawImageTest, AnOddTexelCountStopsShortByOnePartInTheNextEvenCount)
{
    Ref<RawImage> image = MakeRaw(Vector2(100, 68));
    image->set_texture(FlatTexture(64, 33, 0xFFFFFFFF));
    Ref<managed::List<UIVertex>> quad = Fill(image);
    ASSERT_EQ(quad->get_Count(), 4);
    EXPECT_EQ(quad->get_Item(2).position.x, 100.0f);
    // The width of 64 texels is even and fills all 100 units. The height of 33 is measured against
    // 34, so the quad ends at 68 * 33 / 34 = 66.
    EXPECT_FLOAT_EQ(quad->get_Item(2).position.y, 68.0f * 33 / 34);

    image->set_uvRect(Rect(0.25f, 0.5f, 0.5f, 0.5f));
    quad = Fill(image);
    EXPECT_EQ(quad->get_Item(0).uv0, Vector2(0.25f, 0.5f));
    EXPECT_EQ(quad->get_Item(2).uv0, Vector2(0.75f, 1.0f));

    // An empty rectangle of texture coordinates stays finite.
    image->set_uvRect(Rect(0, 0, 0, 0));
    quad = Fill(image);
    ASSERT_EQ(quad->get_Count(), 4);
    // No texels are selected, so a ratio of texel counts would be 0 / 0. The quad takes the full
    // height of 68 instead, without the shortening to 66.
    EXPECT_EQ(quad->get_Item(2).position, Vector3(100, 68, 0));
}

TEST_F(RawImageTest, NativeSizeFollowsTheRectangleOfTextureCoordinates)
{
    Ref<RawImage> image = MakeRaw(Vector2(10, 10));
    image->set_texture(FlatTexture(256, 4, 0xFFFFFFFF));
    image->set_uvRect(Rect(0.5f, 0, 0.5f, 1));
    Ref<RectTransform> rect = managed::As<RectTransform>(image->get_transform());
    // Moves only the lower anchor, leaving the anchors apart. SetNativeSize must bring the upper
    // one to it, since sizeDelta equals the size only when both coincide.
    rect->set_anchorMin(Vector2(0.1f, 0.1f));
    image->SetNativeSize();
    // Half of 256 texels across and all 4 down give 128 x 4.
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(128, 4));
    EXPECT_EQ(rect->get_anchorMax(), Vector2(0.1f, 0.1f));

    // The same values mark nothing.
    RunCanvasUpdate();
    image->set_uvRect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_FALSE(image->IsVerticesDirty());
}
}  // namespace
}  // namespace uitest
