// Images on a real canvas, checked against vertex tables worked out by hand: simple, sliced, tiled
// and filled sprites, the layout sizes and native size they report, their stored-data clean-up,
// the alpha hit test and what bad sprites and rectangles give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Rect;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Sprite;
using ZelvoEngine::UIVertex;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector4;
using ZelvoEngine::UI::FillMethod;
using ZelvoEngine::UI::Image;
using ZelvoEngine::UI::ImageType;

class ImageTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        m_Canvas = MakeCanvas("canvas", 0);
    }
    // An image of that size under the canvas, its pivot (and so its rectangle's corner) at the origin.
    Ref<Image> MakeImage(Vector2 size, const Ref<Sprite>& sprite, ImageType type = ImageType::Simple)
    {
        Ref<Image> image = MakeGraphicOf<Image>("image", m_Canvas, Vector2(0, 0), size);
        managed::As<RectTransform>(image->get_transform())->set_pivot(Vector2(0, 0));
        image->set_sprite(sprite);
        image->set_type(type);
        return image;
    }
    // A sprite covering the whole of a flat texture of its size (texture coordinates are exact for
    // sizes that are powers of two).
    Ref<Sprite> Whole(float width, float height, Vector4 border = Vector4(0, 0, 0, 0))
    {
        return MakeSprite(FlatTexture(int(width), int(height), 0xFFFFFFFF), Rect(0, 0, width, height), border);
    }
    static std::vector<UIVertex> Fill(const Ref<Image>& image)
    {
        auto list = managed::New<managed::List<UIVertex>>();
        image->FillVertices(list);
        std::vector<UIVertex> out;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    }
    static bool AllFinite(const std::vector<UIVertex>& vertices)
    {
        for (const UIVertex& v : vertices)
            if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.uv0.x) || !std::isfinite(v.uv0.y))
                return false;
        return true;
    }

    Ref<ZelvoEngine::GameObject> m_Canvas;
};

TEST_F(ImageTest, PixelsPerUnitAndNativeSize)
{
    Ref<Image> image = MakeImage(Vector2(10, 10), Whole(100, 100));
    EXPECT_EQ(image->get_pixelsPerUnit(), 1.0f);
    Ref<RectTransform> rect = managed::As<RectTransform>(image->get_transform());
    rect->set_anchorMin(Vector2(0.2f, 0.3f));
    rect->set_anchorMax(Vector2(0.8f, 0.9f));
    image->SetNativeSize();
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(100, 100));
    EXPECT_EQ(rect->get_anchorMax(), Vector2(0.2f, 0.3f));
    EXPECT_EQ(image->get_preferredWidth(), 100.0f);

    Ref<Image> lonely = MakeGraphicOf<Image>("lonely", nullptr, Vector2(0, 0), Vector2(10, 10));
    EXPECT_EQ(lonely->get_pixelsPerUnit(), 1.0f);
    lonely->SetNativeSize();  // no sprite: nothing
    EXPECT_EQ(managed::As<RectTransform>(lonely->get_transform())->get_sizeDelta(), Vector2(10, 10));
    EXPECT_EQ(lonely->get_preferredWidth(), 0.0f);
    EXPECT_EQ(Fill(lonely).size(), 4u);  // the plain white quad
}

TEST_F(ImageTest, SlicedQuadsBordersAndPreferredSize)
{
    Ref<Image> plain = MakeImage(Vector2(40, 20), Whole(10, 10), ImageType::Sliced);
    EXPECT_EQ(Fill(plain).size(), 4u);
    plain->set_preserveAspect(true);  // not applied to sliced images
    std::vector<UIVertex> one = Fill(plain);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[2].position.x, 40.0f);
    EXPECT_EQ(one[2].position.y, 20.0f);

    Ref<Image> sliced = MakeImage(Vector2(40, 100), Whole(128, 128, Vector4(30, 10, 30, 10)), ImageType::Sliced);
    std::vector<UIVertex> nine = Fill(sliced);
    ASSERT_EQ(nine.size(), 36u);
    // Column by column from the left, each from the bottom up: the left column ends at 20, the
    // middle one is empty, the right starts at 20.
    EXPECT_EQ(nine[0].position.x, 0.0f);
    EXPECT_EQ(nine[2].position.x, 20.0f);
    EXPECT_EQ(nine[12 + 2].position.x, 20.0f);
    EXPECT_EQ(nine[24 + 2].position.x, 40.0f);
    EXPECT_EQ(nine[0 + 2].position.y, 10.0f);  // the bottom border kept
    EXPECT_EQ(nine[2].uv0.x, 30.0f / 128);      // inner UV
    sliced->set_fillCenter(false);
    EXPECT_EQ(Fill(sliced).size(), 32u);

    Ref<Image> sized = MakeImage(Vector2(10, 10), Whole(30, 30, Vector4(12, 1, 8, 1)), ImageType::Sliced);
    EXPECT_EQ(sized->get_preferredWidth(), 20.0f);  // the borders, at 1 pixel per unit
    sized->set_type(ImageType::Simple);
    EXPECT_EQ(sized->get_preferredWidth(), 30.0f);
}

TEST_F(ImageTest, TiledCapAndPartialTile)
{
    Ref<Image> wide = MakeImage(Vector2(2000, 10), MakeSprite(FlatTexture(10, 10, 0xFFFFFFFF), Rect(0, 0, 10, 10), Vector4(0, 0, 0, 0), 100),
                                ImageType::Tiled);
    // A 10-unit tile (at 1 pixel per unit) in 2,000 units passes the cap: 20-unit tiles, and the
    // rows follow (10 units in 100 rows).
    std::vector<UIVertex> capped = Fill(wide);
    ASSERT_EQ(capped.size(), 100u * 100u * 4u);
    EXPECT_FLOAT_EQ(capped[2].position.x - capped[0].position.x, 20.0f);

    Ref<Image> narrow = MakeImage(Vector2(25, 10), MakeSprite(FlatTexture(16, 16, 0xFFFFFFFF), Rect(0, 0, 16, 16), Vector4(0, 0, 0, 0), 160),
                                  ImageType::Tiled);
    // 16 pixels at 1.6 per unit are 10-unit tiles: 10, 10 and 5 in 25 units, in one row, the last
    // ending halfway across the texture.
    std::vector<UIVertex> row = Fill(narrow);
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row[2].position.x, 10.0f);
    EXPECT_EQ(row[6].position.x, 20.0f);
    EXPECT_EQ(row[10].position.x, 25.0f);
    EXPECT_EQ(row[2].uv0.x, 1.0f);
    EXPECT_FLOAT_EQ(row[10].uv0.x, 0.5f);

    // No border and no centre: nothing at all.
    narrow->set_fillCenter(false);
    EXPECT_TRUE(Fill(narrow).empty());
}

TEST_F(ImageTest, FilledAmountsAndMethods)
{
    Ref<Image> image = MakeImage(Vector2(100, 50), Whole(128, 64), ImageType::Filled);
    image->set_fillMethod(FillMethod::Horizontal);
    image->set_fillAmount(0.0009f);
    EXPECT_TRUE(Fill(image).empty());
    image->set_fillAmount(1);
    EXPECT_EQ(Fill(image).size(), 4u);

    image->set_fillOrigin(1);
    image->set_fillAmount(0.5f);
    std::vector<UIVertex> half = Fill(image);
    ASSERT_EQ(half.size(), 4u);
    EXPECT_EQ(half[0].position.x, 50.0f);
    EXPECT_EQ(half[2].position.x, 100.0f);
    EXPECT_EQ(half[0].uv0.x, 0.5f);
    EXPECT_EQ(half[2].uv0.x, 1.0f);

    image->set_fillMethod(FillMethod::Radial360);
    EXPECT_EQ(image->get_fillOrigin(), 0);
    image->set_fillAmount(0.25f);
    std::vector<UIVertex> quarter = Fill(image);
    ASSERT_EQ(quarter.size(), 4u);  // the bottom-left quadrant only
    EXPECT_EQ(quarter[0].position, ZelvoEngine::Vector3(0, 0, 0));
    EXPECT_EQ(quarter[2].position, ZelvoEngine::Vector3(50, 25, 0));
    image->set_fillAmount(0.5f);
    std::vector<UIVertex> halfTurn = Fill(image);
    ASSERT_EQ(halfTurn.size(), 8u);  // and the top-left one
    EXPECT_EQ(halfTurn[4].position, ZelvoEngine::Vector3(0, 25, 0));
    EXPECT_EQ(halfTurn[6].position, ZelvoEngine::Vector3(50, 50, 0));

    image->set_fillMethod(FillMethod::Radial90);
    std::vector<UIVertex> corner = Fill(image);
    ASSERT_EQ(corner.size(), 4u);
    // The bottom-right corner moves to the top-right one: the upper-left triangle is left.
    EXPECT_EQ(corner[0].position, ZelvoEngine::Vector3(0, 0, 0));
    EXPECT_EQ(corner[1].position, ZelvoEngine::Vector3(0, 50, 0));
    EXPECT_EQ(corner[2].position, ZelvoEngine::Vector3(100, 50, 0));
    EXPECT_NEAR(corner[3].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(corner[3].position.y, 50.0f, 1e-3f);
}

TEST_F(ImageTest, FillPropertiesAndStoredDataAreKeptInRange)
{
    Ref<Image> image = MakeImage(Vector2(10, 10), Whole(10, 10), ImageType::Filled);
    image->set_fillAmount(1.5f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);
    image->set_fillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->get_fillAmount(), 0.0f);
    image->set_fillMethod(FillMethod::Radial90);
    image->set_fillOrigin(3);
    image->set_fillMethod(FillMethod::Radial90);
    EXPECT_EQ(image->get_fillOrigin(), 3);

    struct Stored
    {
        FillMethod method;
        int32_t origin;
        int32_t loaded;
    };
    const Stored cases[] = {{FillMethod::Horizontal, 2, 0}, {FillMethod::Vertical, 1, 1}, {FillMethod::Radial90, 3, 3},
                            {FillMethod::Radial360, 4, 0}, {FillMethod::Radial180, -1, 0}};
    for (const Stored& c : cases)
    {
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = 7;
        image->OnAfterDeserialize();
        EXPECT_EQ(image->get_fillOrigin(), c.loaded) << int(c.method) << " " << c.origin;
        EXPECT_EQ(image->get_fillAmount(), 1.0f);
    }
}

TEST_F(ImageTest, AlphaThresholdRefusesTransparentPixels)
{
    // 102 / 255 is an alpha of 0.4.
    Ref<Sprite> sprite = MakeSprite(FlatTexture(4, 4, 0xFFFFFF66), Rect(0, 0, 4, 4));
    Ref<Image> image = MakeGraphicOf<Image>("hit", m_Canvas, Vector2(0, 0), Vector2(100, 100));
    image->set_sprite(sprite);
    const Vector2 centre(512, 384);
    EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr));  // threshold 1: no sampling
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid(centre, nullptr));
    image->set_eventAlphaThreshold(0.3f);
    EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr));

    // An unreadable texture accepts the hit and says why.
    Ref<ZelvoEngine::Texture2D> locked = FlatTexture(4, 4, 0xFFFFFF00);
    image->set_sprite(MakeSprite(locked, Rect(0, 0, 4, 4)));
    SetReadable(locked, false);
    image->set_eventAlphaThreshold(0.5f);
    m_Log.Clear();
    EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr));
    EXPECT_TRUE(m_Log.Contains("not readable"));
    image->set_eventAlphaThreshold(1);
    m_Log.Clear();
    EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(ImageTest, BadSpritesAndRectanglesNeverGiveNotANumber)
{
    // A sprite under half a pixel wide with padding: its padding is ignored on that axis.
    Ref<Sprite> sliver = MakeSprite(FlatTexture(4, 4, 0xFFFFFFFF), Rect(0, 0, 0.3f, 4));
    Ref<Image> image = MakeImage(Vector2(10, 10), sliver);
    std::vector<UIVertex> simple = Fill(image);
    ASSERT_EQ(simple.size(), 4u);
    EXPECT_TRUE(AllFinite(simple));
    EXPECT_EQ(simple[0].position.x, 0.0f);
    EXPECT_EQ(simple[2].position.x, 10.0f);

    // Borders larger than the sprite make a negative tile: the cap bounds the tiles.
    Ref<Image> tiled = MakeImage(Vector2(50, 50), Whole(10, 10, Vector4(20, 20, 20, 20)), ImageType::Tiled);
    std::vector<UIVertex> tiles = Fill(tiled);
    EXPECT_LE(tiles.size(), 41616u);
    EXPECT_TRUE(AllFinite(tiles));

    // A sprite of zero pixels per unit: every generator answers with finite vertices or none.
    Ref<Image> flat = MakeImage(Vector2(50, 50), MakeSprite(FlatTexture(10, 10, 0xFFFFFFFF), Rect(0, 0, 10, 10), Vector4(2, 2, 2, 2), 0));
    for (ImageType type : {ImageType::Simple, ImageType::Sliced, ImageType::Tiled, ImageType::Filled})
    {
        flat->set_type(type);
        std::vector<UIVertex> vertices = Fill(flat);
        EXPECT_TRUE(AllFinite(vertices)) << int(type);
        EXPECT_LE(vertices.size(), 41616u) << int(type);
    }
}
}  // namespace
}  // namespace uitest
