// GUI styles: offsets, the choice of state, the placement of image and text,
// measuring with a box-glyph font, drawing with culling and text clipping, and
// the native label and button.

#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUINativeControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIState.h"

namespace texttest
{
// The four numbers are left, right, top and bottom, in that order: x becomes 2, y becomes 4, the
// width 100 - 2 - 3 = 95 and the height 50 - 4 - 5 = 41.
TEST(RectOffsetTest, RemoveAndAddAreInverse)
{
    const RectOffset offset{2, 3, 4, 5};
    const Rectf removed = offset.Remove(Rectf(0, 0, 100, 50));
    EXPECT_EQ(removed.x, 2);
    EXPECT_EQ(removed.y, 4);
    EXPECT_EQ(removed.width, 95);
    EXPECT_EQ(removed.height, 41);
    EXPECT_EQ(offset.GetHorizontal(), 5);
    EXPECT_EQ(offset.GetVertical(), 9);
    const Rectf back = offset.Add(removed);
    EXPECT_EQ(back.width, 100);
    EXPECT_EQ(back.height, 50);

    // A state that nobody filled in has no background, written as instance ID 0, and opaque black
    // text. The choice of state further down rests on that 0.
    const GUIStyleState state;
    EXPECT_EQ(state.background, 0);
    EXPECT_EQ(state.textColor, ColorRGBA(0, 0, 0, 1));
}

TEST(GUIStyleContentRects, ImageAndTextArePlacedByPositionAndAlignment)
{
    // Image left: the text starts one pixel right of the image, both centred on the taller one.
    GUIStyle::ContentRects rects = GUIStyle::CalcContentRects(Rectf(0, 0, 100, 50), kImageLeft, 0, Vector2f(10, 10),
                                                              Vector2f(20, 12), Vector2f(0, 0));
    EXPECT_EQ(rects.imageRect.x, 0);
    // The row is as high as the text, 12, so the image of height 10 sits (12 - 10) / 2 = 1 pixel
    // down and the text at 0.
    EXPECT_EQ(rects.imageRect.y, 1);
    EXPECT_EQ(rects.textRect.x, 11);
    EXPECT_EQ(rects.textRect.y, 0);
    // The total width is 10 + 20 = 30: the one-pixel gap that moves the text to 11 is not counted
    // in it.
    EXPECT_EQ(rects.totalSize, Vector2f(30, 12));

    // Middle center with an offset; the image is scaled down to fit only in image-only mode.
    rects = GUIStyle::CalcContentRects(Rectf(0, 0, 100, 50), kTextOnly, 4, Vector2f(0, 0), Vector2f(20, 12),
                                       Vector2f(1, 2));
    // Centring gives (100 - 20) / 2 = 40 and (50 - 12) / 2 = 19; the offset (1, 2) is added
    // afterwards, which makes 41 and 21.
    EXPECT_EQ(rects.textRect.x, 41);
    EXPECT_EQ(rects.textRect.y, 21);
    rects = GUIStyle::CalcContentRects(Rectf(0, 0, 100, 50), kImageOnly, 0, Vector2f(200, 50), Vector2f(0, 0),
                                       Vector2f(0, 0));
    // The tighter axis sets the scale for both: 100 / 200 = 0.5 turns 200 x 50 into 100 x 25, so
    // the image keeps its proportions.
    EXPECT_EQ(rects.imageRect.width, 100);
    EXPECT_EQ(rects.imageRect.height, 25);
    EXPECT_EQ(rects.textRect.width, 0);
}

// Gives each test an open GUI call with a 100 x 100 clip, a box font set on the style, and a
// stand-alone material for drawing. Tests call the style directly and read the effect from the
// recorded draw count and vertices.
class GUIStyleTest : public GUIDrawTest
{
protected:
    void SetUp() override
    {
        GUIDrawTest::SetUp();
        RegisterComponentClassesOnce();
        m_Shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        // With a single pass, a background or a text mesh adds exactly one to the draw count,
        // which is what the expected numbers below count.
        m_Shader->SetScript("Shader \"Test/GUIClip\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                            "SubShader { Pass { Lighting Off } } }");
        m_Material = Material::CreateMaterial(*m_Shader, 0);
        OverrideGUIClipMaterials(m_Material, m_Material);

        // Each glyph advances 10 and is 8 high, and a line is 12 high. The measuring test derives
        // its sizes from the 10 and the 12.
        font = BoxFont(33, 94, 10, 8, 12);
        style.font = font->GetInstanceID();
        GUIState& gui = GetGUIState();
        // The order matters: the GUI call is opened first, then its current event is reset and
        // typed, and only then does the clip stack begin with that event. Layout is the starting
        // type, so a test that needs another one has to set it.
        gui.BeginOnGUI(controls);
        gui.GetCurrentEvent() = InputEvent();
        gui.GetCurrentEvent().SetType(GUIState::kLayout);
        GetGUIClipStack().BeginOnGUI(gui.GetCurrentEvent());
        GetGUIClipStack().Push(gui.GetCurrentEvent(), Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    }

    void TearDown() override
    {
        GUIState& gui = GetGUIState();
        // Undoes SetUp from the inside out: the clip stack is closed while the GUI call is still
        // open.
        GetGUIClipStack().EndThroughException();
        gui.EndOnGUI();
        // Hot control and keyboard focus outlive a GUI call, so a button test that leaves them set
        // would influence the next test.
        gui.persistent->hotControl = 0;
        gui.keyboardControl = 0;
        // The overrides hold pointers to the material, so they are removed before it is destroyed;
        // the shader goes after the material built on it.
        OverrideGUIClipMaterials(nullptr, nullptr);
        TextMeshCache::Clear();
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
        GUIDrawTest::TearDown();
    }

    // States refer to their background by instance ID, so the ID is returned and not the texture.
    int32_t Background()
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
        return texture->GetInstanceID();
    }

    static GUIContent Text(const char* text)
    {
        GUIContent content;
        content.text = U16(text);
        return content;
    }

    // The vertex buffer is raw bytes, hence the copy into a vertex. Something must have been drawn
    // before, or there is nothing to read.
    GUIQuadVertex FirstVertex() const
    {
        GUIQuadVertex vertex;
        std::memcpy(&vertex, chunks.vbo.vertices.data(), sizeof(vertex));
        return vertex;
    }

    Font* font = nullptr;
    GUIStyle style;
    ControlIDList controls;

private:
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

TEST_F(GUIStyleTest, OnlyStatesWithABackgroundAreChosen)
{
    style.states[GUIStyle::kNormal].background = Background();
    style.states[GUIStyle::kActive].background = Background();
    style.states[GUIStyle::kOnNormal].background = Background();
    // A hover state with a text colour but no background never shows.
    style.states[GUIStyle::kHover].textColor = ColorRGBA(1, 0, 0, 1);
    // The flags start with hover, active and on. Hover alone falls back to normal, active counts
    // only together with hover, and on with hover and active falls back to on-normal as long as
    // on-active has no background.
    EXPECT_EQ(&style.GetStyleState(true, false, false, false), &style.states[GUIStyle::kNormal]);
    EXPECT_EQ(&style.GetStyleState(true, true, false, false), &style.states[GUIStyle::kActive]);
    EXPECT_EQ(&style.GetStyleState(false, true, false, false), &style.states[GUIStyle::kNormal]);
    EXPECT_EQ(&style.GetStyleState(true, true, true, false), &style.states[GUIStyle::kOnNormal]);
    // Without an on-normal background, even an "on" control falls back to plain normal.
    style.states[GUIStyle::kOnNormal].background = 0;
    EXPECT_EQ(&style.GetStyleState(false, false, true, false), &style.states[GUIStyle::kNormal]);

    // Disabled: an "on" control shows on-normal, drawn at half alpha.
    style.states[GUIStyle::kOnNormal].background = Background();
    // On-active now has a background too, so the on-normal result below comes from the disabled
    // state and not from a missing texture.
    style.states[GUIStyle::kOnActive].background = Background();
    GetGUIState().enabled = 0;
    EXPECT_EQ(&style.GetStyleState(true, true, true, false), &style.states[GUIStyle::kOnNormal]);
    style.Draw(Rectf(10, 10, 20, 20), GUIContent(), true, true, true, false);
    EXPECT_EQ(chunks.vbo.draws, 1);
    // Half of 255 is 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(FirstVertex().color.a, 128, 1);
    GetGUIState().enabled = 1;
}

TEST_F(GUIStyleTest, MeasuresContentWithTheBoxFont)
{
    style.offsets[GUIStyle::kPadding] = RectOffset{2, 3, 4, 5};
    EXPECT_EQ(style.GetLineHeight(), 12);
    // Two advances of 10 plus the horizontal padding 2 + 3 give 25; one line of 12 plus the
    // vertical padding 4 + 5 gives 21.
    EXPECT_EQ(style.CalcSize(Text("ab")), Vector2f(25, 21));
    // Empty content is one line high.
    EXPECT_EQ(style.CalcSize(GUIContent()), Vector2f(5, 21));
    EXPECT_EQ(style.CalcHeight(Text("abc"), 200), 21);
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(Text("abcdefgh"), minWidth, maxWidth);
    // Unwrapped text cannot get narrower, so both limits are 8 * 10 + 5 = 85.
    EXPECT_EQ(minWidth, 85);
    EXPECT_EQ(maxWidth, 85);
    style.wordWrap = true;
    style.CalcMinMaxWidth(Text("abcdefgh"), minWidth, maxWidth);
    // With word wrap the minimum drops to 32 plus the padding, although the single word is 80
    // wide. The maximum remains the full line.
    EXPECT_EQ(minWidth, 32 + 5);
    EXPECT_EQ(maxWidth, 85);
    style.wordWrap = false;
    // Fixed sizes win, without padding.
    style.fixedWidth = 40;
    style.fixedHeight = 30;
    EXPECT_EQ(style.CalcSize(Text("ab")), Vector2f(40, 30));
    style.CalcMinMaxWidth(Text("ab"), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 40);
    // Zero means "not fixed", so the style measures its content again from here on.
    style.fixedWidth = style.fixedHeight = 0;
    // The cursor after the first glyph: padding, one advance and the content offset.
    style.contentOffset = Vector2f(1, 1);
    const Vector2f cursor = style.GetCursorPixelPosition(Rectf(0, 0, 100, 50), Text("ab"), 1);
    EXPECT_EQ(cursor.x, 2 + 10 + 1);
    EXPECT_EQ(cursor.y, 4 + 1);
}

TEST_F(GUIStyleTest, ControlsAboveOrBelowTheVisibleAreaAreNotDrawn)
{
    style.states[GUIStyle::kNormal].background = Background();
    struct Case
    {
        Rectf rect;
        int draws;
    } cases[] = {
        {Rectf(10, -50, 20, 20), 0},
        {Rectf(10, 150, 20, 20), 0},
        // Left and right of the area it is still drawn: the clip texture cuts it off.
        {Rectf(-50, 10, 20, 20), 1},
        {Rectf(150, 10, 20, 20), 1},
    };
    for (const Case& c : cases)
    {
        // The count adds up over draws, so it is cleared for each case. Empty content leaves the
        // background as the one possible draw.
        chunks.vbo.draws = 0;
        style.Draw(c.rect, GUIContent(), false, false, false, false);
        EXPECT_EQ(chunks.vbo.draws, c.draws) << c.rect.x << "," << c.rect.y;
    }
}

TEST_F(GUIStyleTest, TextClippingWithNothingVisibleDrawsTheBackgroundOnly)
{
    style.states[GUIStyle::kNormal].background = Background();
    // The text is 8 * 10 = 80 wide in a box of 20, yet without clipping it is drawn: one draw for
    // the background, one for the text.
    style.Draw(Rectf(10, 10, 20, 20), Text("abcdefgh"), false, false, false, false);
    EXPECT_EQ(chunks.vbo.draws, 2);

    style.textClipping = 1;
    // An offset of 500 moves every glyph out of the 20-pixel box, so clipping leaves no text to
    // draw.
    style.contentOffset = Vector2f(500, 0);
    chunks.vbo.draws = 0;
    style.Draw(Rectf(10, 10, 20, 20), Text("abcdefgh"), false, false, false, false);
    EXPECT_EQ(chunks.vbo.draws, 1);
}

TEST_F(GUIStyleTest, ALabelDrawsOnlyInRepaint)
{
    style.states[GUIStyle::kNormal].background = Background();
    // The event is still the layout event from SetUp, for which the label draws nothing.
    DoGUILabel(Rectf(0, 0, 20, 20), Text("a"), style);
    EXPECT_EQ(chunks.vbo.draws, 0);
    GetGUIState().GetCurrentEvent().SetType(GUIState::kRepaint);
    DoGUILabel(Rectf(0, 0, 20, 20), Text("a"), style);
    EXPECT_EQ(chunks.vbo.draws, 2);
}

TEST_F(GUIStyleTest, AButtonAnswersOnceAtTheReleaseInsideItsRectangle)
{
    GUIState& gui = GetGUIState();
    const Rectf rect(10, 10, 40, 20);
    auto send = [&](int type, float x, float y) {
        InputEvent& event = gui.GetCurrentEvent();
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        // Each event is a new GUI call: IDs are matched from the start again.
        gui.EndOnGUI();
        gui.BeginOnGUI(controls);
        return DoGUIButton(rect, GUIContent(), style);
    };
    EXPECT_FALSE(send(GUIState::kMouseDown, 20, 20));
    const int32_t hot = gui.persistent->hotControl;
    EXPECT_NE(hot, 0);
    EXPECT_EQ(gui.GetCurrentEvent().GetType(), GUIState::kUsed);
    // The pressed button is still hot, so it uses the drag even though the mouse is far outside
    // its rectangle.
    EXPECT_FALSE(send(GUIState::kMouseDrag, 80, 80));
    EXPECT_EQ(gui.GetCurrentEvent().GetType(), GUIState::kUsed);
    // Released outside: false, and the hot control is let go.
    EXPECT_FALSE(send(GUIState::kMouseUp, 80, 80));
    EXPECT_EQ(gui.persistent->hotControl, 0);
    EXPECT_EQ(gui.changed, 0);

    EXPECT_FALSE(send(GUIState::kMouseDown, 20, 20));
    EXPECT_TRUE(send(GUIState::kMouseUp, 21, 21));
    EXPECT_EQ(gui.changed, 1);
    // The previous release already let go of the hot control, so a second release without a press
    // is no click.
    EXPECT_FALSE(send(GUIState::kMouseUp, 21, 21));

    // Space while it has keyboard focus.
    gui.keyboardControl = hot;
    gui.GetCurrentEvent().character = ' ';
    EXPECT_TRUE(send(GUIState::kKeyDown, 0, 0));
}
}  // namespace texttest
