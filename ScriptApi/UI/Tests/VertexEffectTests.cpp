// Vertex effects on a real graphic: shadows and outlines added under the graphic's vertices, the
// second texture coordinate from positions, and what their properties mark.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptApi/UI/Outline.h"
#include "ScriptApi/UI/PositionAsUV1.h"
#include "ScriptApi/UI/Shadow.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::UIVertex;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::UI::Outline;
using ZelvoEngine::UI::PositionAsUV1;
using ZelvoEngine::UI::Shadow;

class VertexEffectTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        // A quad of 20 by 10 around the origin, so its corners lie at x of -10 and 10 and y of -5
        // and 5. The expected positions in the tests are built on these numbers.
        m_Graphic = MakeGraphic("quad", MakeCanvas("canvas", 0), Vector2(0, 0), Vector2(20, 10));
    }
    // The graphic's own quad, through the effect.
    template <class E>
    std::vector<UIVertex> Through(const Ref<E>& effect)
    {
        // Calls the fill and the effect directly, without a canvas update, on a new list each
        // time; results of earlier calls do not add up.
        auto list = managed::New<managed::List<UIVertex>>();
        m_Graphic->FillVertices(list);
        effect->ModifyVertices(list);
        std::vector<UIVertex> out;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    }
    void ClearDirt()
    {
        // Runs the pending update, so that a later dirty flag can only come from the step under
        // test.
        RunCanvasUpdate();
        ASSERT_FALSE(m_Graphic->IsVerticesDirty());
    }

    Ref<PlainGraphic> m_Graphic;
};

TEST_F(VertexEffectTest, AShadowGoesUnderTheVerticesWithTheGraphicsAlpha)
{
    m_Graphic->set_color(Color(1, 1, 1, 128 / 255.0f));
    Ref<Shadow> shadow = Add<Shadow>(m_Graphic->get_gameObject());
    shadow->set_effectColor(Color(1, 0, 0, 128 / 255.0f));
    std::vector<UIVertex> out = Through(shadow);
    ASSERT_EQ(out.size(), 8u);
    // The default distance is 1 to the right and 1 down, so the corner (-10, -5) is copied to (-9,
    // -6).
    EXPECT_EQ(out[0].position, Vector3(-10 + 1, -5 - 1, 0));
    // 128 x 128 = 16384, and 16384 / 255 = 64.25, which is stored as 64. Without the graphic's
    // alpha the shadow keeps its own 128, as checked further down.
    EXPECT_EQ(out[0].color.a, 64);  // 128 x 128 / 255, truncated
    EXPECT_EQ(out[0].color.r, 255);
    EXPECT_EQ(out[4].position, Vector3(-10, -5, 0));  // the unchanged vertices follow
    EXPECT_EQ(out[4].color.a, 128);

    shadow->set_useGraphicAlpha(false);
    EXPECT_EQ(Through(shadow)[0].color.a, 128);

    shadow->set_enabled(false);
    EXPECT_EQ(Through(shadow).size(), 4u);
}

TEST_F(VertexEffectTest, AnOutlineMakesFourShadowsInDiagonalOrder)
{
    Ref<Outline> outline = Add<Outline>(m_Graphic->get_gameObject());
    outline->set_effectDistance(Vector2(2, 3));
    std::vector<UIVertex> out = Through(outline);
    // Four shadow copies of 4 vertices plus the graphic's own 4 make 20.
    ASSERT_EQ(out.size(), 20u);
    const Vector3 corner(-10, -5, 0);
    // The last offset is zero: the graphic's own quad takes places 16 to 19, after all shadows, so
    // it is drawn over them.
    const Vector3 offsets[] = {Vector3(2, 3, 0), Vector3(2, -3, 0), Vector3(-2, 3, 0), Vector3(-2, -3, 0), Vector3(0, 0, 0)};
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_EQ(out[pass * 4].position, corner + offsets[pass]) << pass;
    EXPECT_EQ(out[16].color.a, 255);
    EXPECT_EQ(out[0].color.a, 127);  // the default half-black shadow
}

TEST_F(VertexEffectTest, DistancesAreClampedAndOnlyRealChangesMark)
{
    Ref<Shadow> shadow = Add<Shadow>(m_Graphic->get_gameObject());
    shadow->set_effectDistance(Vector2(1000, -1000));
    // Each axis is limited to 600 in either direction and keeps its sign.
    EXPECT_EQ(shadow->get_effectDistance(), Vector2(600, -600));

    ClearDirt();
    shadow->set_effectDistance(Vector2(600, -600));
    EXPECT_FALSE(m_Graphic->IsVerticesDirty());
    // The colour setter marks the vertices even for the value already held, unlike the distance
    // setter above.
    shadow->set_effectColor(shadow->get_effectColor());
    EXPECT_TRUE(m_Graphic->IsVerticesDirty());

    ClearDirt();
    shadow->set_enabled(false);
    EXPECT_TRUE(m_Graphic->IsVerticesDirty());
}

TEST_F(VertexEffectTest, PositionsBecomeTheSecondTextureCoordinate)
{
    Ref<PositionAsUV1> effect = Add<PositionAsUV1>(m_Graphic->get_gameObject());
    std::vector<UIVertex> out = Through(effect);
    ASSERT_EQ(out.size(), 4u);
    // Vertex 2 is the corner opposite vertex 0, and its x and y are copied as they are.
    EXPECT_EQ(out[2].uv1, Vector2(10, 5));
    effect->set_enabled(false);
    EXPECT_EQ(Through(effect)[2].uv1, Vector2(0, 0));
}
}  // namespace
}  // namespace uitest
