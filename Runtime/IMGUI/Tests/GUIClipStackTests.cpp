// The GUI clip stack: balance checks, nested areas cut by their parents, the
// mouse mapping, matrices, and the clip texture matrix set on repaint.

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/InputEvent.h"

namespace texttest
{
// Drives a GUIClipStack with one InputEvent and checks both, since the stack rewrites the event's
// mouse position as areas and matrices change. Each test starts inside an open BeginOnGUI with
// only the base entry on the stack and the mouse at (150, 130). Push and Pop then move between
// areas, EndOnGUI checks the balance and restores the event, and another BeginOnGUI starts again
// from the base entry. The last two tests cover the clip texture and the matrix that places it.
class GUIClipStackTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        event.SetType(0);
        event.mousePosition = Vector2f(150, 130);
        event.delta = Vector2f(5, 5);
        // Must come after the event is filled in, as the stack takes its starting mouse values
        // from it.
        clips.BeginOnGUI(event);
    }

    InputEvent event;
    GUIClipStack clips;
};

TEST_F(GUIClipStackTest, UnbalancedEndsAreReportedAndCorrected)
{
    const char* pushedMore = "GUI Error: You are pushing more GUIClips than you are popping.";
    clips.Push(event, Rectf(0, 0, 100, 100), Vector2f(), Vector2f(), false);
    clips.Push(event, Rectf(0, 0, 50, 50), Vector2f(), Vector2f(), false);
    // The base entry and two pushes make three. EndOnGUI reports the surplus once and takes off a
    // single entry, leaving 2, and it is the next BeginOnGUI that drops the rest.
    clips.EndOnGUI(event);
    EXPECT_EQ(log.CountContaining(pushedMore), 1u);
    EXPECT_EQ(clips.GetDepth(), 2u);
    // The event's mouse values are restored.
    EXPECT_EQ(event.mousePosition, Vector2f(150, 130));
    EXPECT_EQ(event.delta, Vector2f(5, 5));
    clips.BeginOnGUI(event);
    EXPECT_EQ(clips.GetDepth(), 1u);

    // Used and ignored events skip the check.
    clips.Push(event, Rectf(0, 0, 100, 100), Vector2f(), Vector2f(), false);
    // The push above is still open, yet the message count stays at 1 because the event has been
    // used by the time EndOnGUI sees it.
    event.Use();
    clips.EndOnGUI(event);
    EXPECT_EQ(log.CountContaining(pushedMore), 1u);

    // The base entry is never popped.
    event.SetType(0);
    clips.BeginOnGUI(event);
    clips.Pop(event);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(clips.GetDepth(), 1u);
    clips.EndOnGUI(event);
    // A second end without a begin of its own, which is what counts as popping too much.
    clips.EndOnGUI(event);
    EXPECT_TRUE(log.Contains("GUI Error: You are popping more GUIClips than you are pushing."));
}

TEST_F(GUIClipStackTest, AreasAreCutByTheirParentsAndMapTheMouse)
{
    clips.Push(event, Rectf(100, 100, 200, 200), Vector2f(), Vector2f(), false);
    // The position is relative to the area: 150 - 100 = 50 and 130 - 100 = 30.
    EXPECT_EQ(event.mousePosition, Vector2f(50, 30));
    EXPECT_TRUE(clips.IsMouseInside());
    // Partly left of its parent: cut, with the scroll keeping the content in place.
    clips.Push(event, Rectf(-20, 10, 50, 400), Vector2f(), Vector2f(), false);
    const GUIClip& inner = clips.GetTop();
    // On screen the area would span 80 to 130 across and 110 to 510 down. The parent covers 100 to
    // 300, which leaves 100 to 130 and 110 to 300.
    EXPECT_EQ(inner.clippedRect.x, 100);
    EXPECT_EQ(inner.clippedRect.y, 110);
    EXPECT_EQ(inner.clippedRect.width, 30);
    EXPECT_EQ(inner.clippedRect.height, 190);
    EXPECT_EQ(inner.scrollOffset, Vector2f(-20, 0));
    // Measured from the uncut corner at 80, not from the cut edge at 100: 150 - 80 = 70. The mouse
    // at 150 lies right of the cut area's edge at 130, so it is outside.
    EXPECT_EQ(event.mousePosition, Vector2f(70, 20));
    EXPECT_EQ(clips.GetVisibleRect().x, 20);
    EXPECT_FALSE(clips.IsMouseInside());
    clips.Pop(event);

    // The right and bottom edges are outside.
    struct Case
    {
        Vector2f mouse;
        bool inside;
    } cases[] = {{Vector2f(299.9f, 299.9f), true}, {Vector2f(300, 150), false}, {Vector2f(150, 300), false},
                 {Vector2f(100, 100), true}};
    for (const Case& c : cases)
    {
        event.mousePosition = c.mouse;
        event.delta = Vector2f();
        // Resets the stack and picks up the new mouse position, so no pass needs to pop the area
        // of the one before.
        clips.BeginOnGUI(event);
        clips.Push(event, Rectf(100, 100, 200, 200), Vector2f(), Vector2f(), false);
        EXPECT_EQ(clips.IsMouseInside(), c.inside) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST_F(GUIClipStackTest, SingularMatricesAreRefused)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clips.SetMatrix(event, scale);
    // The mouse goes through the inverse of the matrix: 150 / 2 = 75 and 130 / 2 = 65.
    EXPECT_EQ(event.mousePosition, Vector2f(75, 65));
    Matrix4x4f flat;
    // A zero scale on z alone makes the matrix singular. Without an inverse the mouse cannot be
    // mapped, so the earlier matrix and mouse position both stay.
    flat.SetScale(Vector3f(1, 1, 0));
    clips.SetMatrix(event, flat);
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
    EXPECT_EQ(clips.GetMatrix().Get(0, 0), 2);
    EXPECT_EQ(event.mousePosition, Vector2f(75, 65));
}

TEST_F(GUIClipStackTest, TheClipTextureIsOpaqueInsideAZeroRing)
{
    Texture2D* texture = GetGUIClipTexture();
    ASSERT_NE(texture, nullptr);
    // A second call returns the same texture, so callers share one object.
    EXPECT_EQ(GetGUIClipTexture(), texture);
    EXPECT_EQ(texture->GetDataWidth(), 16);
    EXPECT_EQ(texture->GetDataHeight(), 16);
    const uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == 15 || y == 15;
            ASSERT_EQ(pixels[y * 16 + x], ring ? 0 : 255) << x << "," << y;
        }
    EXPECT_EQ(texture->GetHideFlags(), 13);
}

TEST_F(GUIClipStackTest, RepaintSetsTheClipTextureMatrix)
{
    const Matrix4x4f zeroWidth = GUIClipTextureMatrix(Rectf(0, 0, 0, 10));
    // The scale is 14 / 16 divided by the size, so a width of 0 gives infinity, while the height
    // of 10 still gives 0.875 / 10 = 0.0875.
    EXPECT_TRUE(std::isinf(zeroWidth.Get(0, 0)));
    EXPECT_FLOAT_EQ(zeroWidth.Get(1, 1), 0.0875f);

    event.SetType(GUIClipStack::kRepaintEvent);
    clips.BeginOnGUI(event);
    // The scroll of -4 makes the visible part start at x = 4, which is why the corners below are
    // (4, 0) and (84, 40).
    clips.Push(event, Rectf(10, 20, 80, 40), Vector2f(-4, 0), Vector2f(), false);
    const Matrix4x4f& matrix = device.GetBuiltinParamValues().GetMatrixParam(13);
    // The visible rectangle (4, 0, 80, 40) maps onto texels 1 to 15 of 16.
    const Vector2f low = ProjectGUIPoint(matrix, Vector2f(4, 0));
    const Vector2f high = ProjectGUIPoint(matrix, Vector2f(84, 40));
    // 0.0625 is 1 / 16 and 0.9375 is 15 / 16, so the texture's zero ring falls just outside the
    // visible rectangle.
    EXPECT_FLOAT_EQ(low.x, 0.0625f);
    EXPECT_FLOAT_EQ(low.y, 0.0625f);
    EXPECT_FLOAT_EQ(high.x, 0.9375f);
    EXPECT_FLOAT_EQ(high.y, 0.9375f);
}
}
