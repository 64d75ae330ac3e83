// Graphics on real canvases: geometry, dirty marking, cross-fades, raycast filters, the graphic
// registry and the graphic raycaster.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/GraphicRegistry.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::UI::CanvasUpdate;
using ZelvoEngine::UI::CanvasUpdateRegistry;
using ZelvoEngine::UI::GraphicRaycaster;
using ZelvoEngine::UI::GraphicRegistry;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::RaycastResult;

// Checks how graphics rebuild on overlay canvases, which canvas lists them, and what the raycaster
// returns for them. The rebuild tests share a path: make a canvas and a graphic, add a VertexSpy,
// mark the graphic dirty, run a canvas update and read what the spy saw. The spy's vertices and
// call count are static, so several spies add to the same total. Raycasts through the raycaster
// need a canvas update first, because a graphic has depth -1 until then and is left out.
constexpr int kOverlay = 0;

class GraphicTest : public CanvasUITest
{
protected:
    static Ref<ZelvoEngine::Canvas> CanvasOf(const Ref<GameObject>& gameObject)
    {
        return gameObject->GetComponent<ZelvoEngine::Canvas>();
    }
    // The screen-space point at the centre of the overlay canvas (1024 x 768 screen).
    static Vector2 Centre(float dx = 0, float dy = 0) { return Vector2(512 + dx, 384 + dy); }

    // The raycaster appends to the list it is given. Prefilled blank results let a test check that
    // they stay in place and that indices go on after them.
    Ref<managed::List<RaycastResult>> RaycastAt(const Ref<GraphicRaycaster>& raycaster, Vector2 position, int prefilled = 0)
    {
        auto data = managed::New<PointerEventData>(Ref<ZelvoEngine::UI::EventSystem>());
        data->position = position;
        auto results = managed::New<managed::List<RaycastResult>>();
        for (int i = 0; i < prefilled; ++i)
            results->Add(RaycastResult());
        raycaster->Raycast(data, results);
        return results;
    }
    static std::string NameOf(const RaycastResult& result) { return result.gameObject->get_name()->ToUtf8(); }
};

TEST_F(GraphicTest, OneQuadCornerByCornerInTheGraphicsColour)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(10, 20), Vector2(40, 30));
    Add<VertexSpy>(graphic->get_gameObject());
    graphic->set_color(Color(1, 0.5f, 0, 1));
    RunCanvasUpdate();

    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    // Vertices are in the graphic's own space around its centre, so its position (10, 20) does not
    // appear: 40 by 30 gives x of -20 and 20 and y of -15 and 15. The order is bottom left, top
    // left, top right, bottom right, and other tests here rely on it by index.
    const Vector3 expected[] = {Vector3(-20, -15, 0), Vector3(-20, 15, 0), Vector3(20, 15, 0), Vector3(20, -15, 0)};
    const Vector2 uvs[] = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(VertexSpy::s_Seen[i].position, expected[i]) << i;
        EXPECT_EQ(VertexSpy::s_Seen[i].uv0, uvs[i]) << i;
        EXPECT_EQ(VertexSpy::s_Seen[i].color.r, 255);
        // A green of 0.5 is 127.5 in bytes and is cut to 127, not rounded up.
        EXPECT_EQ(VertexSpy::s_Seen[i].color.g, 127);
        EXPECT_EQ(VertexSpy::s_Seen[i].normal, Vector3(0, 0, -1));
    }
    // The script side and the renderer must agree on the depth; a value of 0 or more shows that
    // the update placed the graphic.
    EXPECT_EQ(graphic->get_canvasRenderer()->get_absoluteDepth(), graphic->get_depth());
    EXPECT_GE(graphic->get_depth(), 0);
}

TEST_F(GraphicTest, ColourChangesMarkOnlyRealChangesAndWaitWhileDisabled)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    Add<VertexSpy>(graphic->get_gameObject());
    RunCanvasUpdate();
    // Taken after the first update, which rebuilds by itself, so the checks below count further
    // rebuilds only.
    const int rebuilds = VertexSpy::s_Calls;

    graphic->set_color(Color(1, 1, 1, 1));  // the colour it has
    EXPECT_FALSE(graphic->IsVerticesDirty());
    RunCanvasUpdate();
    EXPECT_EQ(VertexSpy::s_Calls, rebuilds);

    graphic->set_enabled(false);
    // The new colour is stored while the graphic is disabled, but nothing is marked and the spy is
    // not called.
    graphic->set_color(Color(0, 0, 1, 1));
    EXPECT_FALSE(graphic->IsVerticesDirty());
    RunCanvasUpdate();
    EXPECT_EQ(VertexSpy::s_Calls, rebuilds);

    // Enabling brings the rebuild, which picks up the stored blue. Red at 0 shows that the earlier
    // white is gone.
    graphic->set_enabled(true);
    RunCanvasUpdate();
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    EXPECT_EQ(VertexSpy::s_Seen[0].color.b, 255);
    EXPECT_EQ(VertexSpy::s_Seen[0].color.r, 0);
}

TEST_F(GraphicTest, ANegativeWidthUploadsNoVertices)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(-1, 10));
    Add<VertexSpy>(graphic->get_gameObject());
    RunCanvasUpdate();
    // The modifiers still run once for a rect without area, so a modifier has to cope with an
    // empty vertex list.
    EXPECT_EQ(VertexSpy::s_Calls, 1);
    EXPECT_TRUE(VertexSpy::s_Seen.empty());
    // Read from the native renderer, to show that nothing was uploaded and not just that the spy
    // saw nothing.
    EXPECT_EQ(static_cast<::CanvasRenderer*>(graphic->get_canvasRenderer()->cachedPtr)->GetVertexCount(), 0);
}

// The fill reads the rectangle as it is when it fills, also after a resize within the rebuild.
TEST_F(GraphicTest, AFillThatResizesItsRectDrawsTheNewSize)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<ResizingGraphic> graphic = MakeGraphicOf<ResizingGraphic>("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    Add<VertexSpy>(graphic->get_gameObject());
    RunCanvasUpdate();
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    EXPECT_EQ(VertexSpy::s_Seen[2].position, Vector3(5, 5, 0));

    graphic->m_FillSize = Vector2(40, 20);
    // Writing the plain field marks nothing, so the graphic must be marked by hand or the update
    // would skip it.
    graphic->SetVerticesDirty();
    RunCanvasUpdate();
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    // The rect is still 10 by 10 when this rebuild starts and becomes 40 by 20 during the fill.
    // Corners at 20 and 10 show that it was read after the resize; a size kept from the start
    // would give 5 and 5.
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(-20, -10, 0));
    EXPECT_EQ(VertexSpy::s_Seen[2].position, Vector3(20, 10, 0));
}

TEST_F(GraphicTest, ModifiersOfTheGraphicsOwnObjectRunInComponentOrderAndNoChildsDo)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    // Added before the spy, so it has already shifted the quad when the spy looks.
    Add<NestingShifter>(graphic->get_gameObject())->m_Shift = 100;
    Add<VertexSpy>(graphic->get_gameObject());
    Ref<GameObject> child = MakeRect("child", graphic->get_gameObject());
    Add<NestingShifter>(child)->m_Shift = 1000;
    RunCanvasUpdate();

    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    // The quad's x of -5 and 5 plus the shift of 100. Had the child's modifier run too, these
    // would be 1095 and 1105.
    const float xs[] = {95, 95, 105, 105};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(VertexSpy::s_Seen[i].position.x, xs[i]) << i;
}

// What the graphic found among its object's components last time is not trusted after a change:
// a modifier added or removed after a rebuild counts from the next one, and one added on another
// object leaves the graphic's own as they were.
TEST_F(GraphicTest, ModifiersAddedOrRemovedAfterARebuildCountFromTheNextOne)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    Ref<PlainGraphic> other = MakeGraphic("other", canvas, Vector2(50, 0), Vector2(10, 10));
    // Rebuilds once with no modifiers present, so the graphic has already looked through its
    // components when the first one is added.
    RunCanvasUpdate();
    // Marking is needed each time, since a clean graphic is left alone by the canvas update.
    auto rebuild = [&] {
        graphic->SetVerticesDirty();
        RunCanvasUpdate();
    };
    rebuild();

    Ref<VertexSpy> spy = Add<VertexSpy>(graphic->get_gameObject());
    rebuild();
    // One call only: the rebuilds before the spy was added do not count.
    ASSERT_EQ(VertexSpy::s_Calls, 1);
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(-5, -5, 0));

    Add<NestingShifter>(other->get_gameObject())->m_Shift = 100;
    rebuild();
    ASSERT_EQ(VertexSpy::s_Calls, 2);
    // The shift belongs to the other object. If it were applied here, x would be 95.
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(-5, -5, 0));

    // A shifter in front of the spy: the spy sees what it made.
    ZelvoEngine::Object::DestroyImmediate(spy.Get());
    // Modifiers run in component order, so the old spy had to go first; left in front, it would
    // have seen the quad before the shift. The new one sees -5 + 7 = 2.
    Add<NestingShifter>(graphic->get_gameObject())->m_Shift = 7;
    Add<VertexSpy>(graphic->get_gameObject());
    rebuild();
    ASSERT_EQ(VertexSpy::s_Calls, 3);
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(2, -5, 0));

    // The first spy is already destroyed, so this finds the second. The shifter stays, and the
    // unchanged count shows that the removed spy is no longer called.
    ZelvoEngine::Object::DestroyImmediate(graphic->get_gameObject()->GetComponent<VertexSpy>().Get());
    rebuild();
    EXPECT_EQ(VertexSpy::s_Calls, 3);
}

// A rebuild started by a modifier after it added another sees the new one; the rebuild it started
// from goes on with the modifiers it had.
TEST_F(GraphicTest, AModifierAddedDuringARebuildRunsInTheRebuildItStartsOnly)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    RunCanvasUpdate();
    Add<SpyAddingModifier>(graphic->get_gameObject())->m_Graphic = graphic;
    Add<VertexSpy>(graphic->get_gameObject());
    graphic->SetVerticesDirty();
    // The total tells the outcomes apart: it would be 4 if the outer rebuild also ran the added
    // spy, and 2 if the inner one missed it.
    RunCanvasUpdate();
    // Inside: both spies; then the first one again in the outer rebuild.
    EXPECT_EQ(VertexSpy::s_Calls, 3);
}

// A graphic seen alive (by a rebuild, or asked) is seen destroyed once it or its object is gone.
TEST_F(GraphicTest, AGraphicSeenAliveIsSeenDestroyedOnceItIsGone)
{
    const std::vector<std::pair<const char*, bool>> cases = {{"the graphic destroyed", false}, {"its object destroyed", true}};
    for (const auto& [name, wholeObject] : cases)
    {
        SCOPED_TRACE(name);
        Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
        Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
        // This rebuild is what lets the graphic be seen alive before it is destroyed.
        RunCanvasUpdate();
        ASSERT_FALSE(graphic->IsDestroyed());
        if (wholeObject)
            ZelvoEngine::Object::DestroyImmediate(graphic->get_gameObject().Get());
        else
            ZelvoEngine::Object::DestroyImmediate(graphic.Get());
        // The reference keeps the managed object, so it can still be asked after the engine object
        // behind it is gone.
        EXPECT_TRUE(graphic->IsDestroyed());
        // The registry may still know the graphic at this point, and the update must get past it
        // without logging an error.
        RunCanvasUpdate();
        EXPECT_EQ(m_Log.Count(), 0u) << (m_Log.Count() > 0 ? m_Log.Messages()[0] : "");
    }
}

// The rect transform, canvas and canvas renderer are trusted alive from one rebuild to the next
// only while no component changed. A graphic moved out from under its canvas keeps that canvas
// (no other is found); once it is destroyed the next rebuild fills without one, without an error.
TEST_F(GraphicTest, AKeptCanvasDestroyedAfterARebuildIsNoticedAtTheNext)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    // Has no canvas on it or above it, so the graphic's search upwards finds nothing to replace
    // the one it had.
    Ref<GameObject> bare = MakeRect("bare");
    auto rebuild = [&] {
        graphic->SetVerticesDirty();
        RunCanvasUpdate();
    };
    // Counts what reached the native renderer; 4 means that the quad was really uploaded.
    auto vertexCount = [&] { return static_cast<::CanvasRenderer*>(graphic->get_canvasRenderer()->cachedPtr)->GetVertexCount(); };
    RunCanvasUpdate();
    graphic->get_transform()->SetParent(bare->get_transform(), false);
    rebuild();
    ASSERT_EQ(vertexCount(), 4);
    // Makes sure of the starting point: the graphic still holds the old canvas although it no
    // longer lies under it.
    ASSERT_TRUE(ZelvoEngine::Object::op_Equality(graphic->get_canvas().Get(), CanvasOf(canvas).Get()));

    // Destroys the canvas component alone. Its object lives on, so the graphic loses nothing but
    // the canvas.
    ZelvoEngine::Object::DestroyImmediate(CanvasOf(canvas).Get());
    // Drops whatever was logged up to here, so that the count below belongs to the next rebuild
    // alone.
    m_Log.Clear();
    rebuild();
    EXPECT_EQ(m_Log.Count(), 0u) << (m_Log.Count() > 0 ? m_Log.Messages()[0] : "");
    EXPECT_EQ(vertexCount(), 4);
}

// A modifier may rebuild another graphic while the first one's vertices are still in hand: each
// rebuild keeps its own list.
TEST_F(GraphicTest, ARebuildInsideAnotherKeepsBothQuadsApart)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> outer = MakeGraphic("outer", canvas, Vector2(0, 0), Vector2(10, 10));
    Ref<PlainGraphic> inner = MakeGraphic("inner", canvas, Vector2(50, 0), Vector2(20, 20));
    Ref<NestingShifter> shifter = Add<NestingShifter>(outer->get_gameObject());
    // Makes the shifter rebuild the inner graphic in the middle of the outer one's rebuild, before
    // the spy on the outer one runs.
    shifter->m_Other = inner;
    shifter->m_Shift = 100;
    Add<VertexSpy>(outer->get_gameObject());
    RunCanvasUpdate();

    auto vertexCount = [](const Ref<PlainGraphic>& graphic) {
        return static_cast<::CanvasRenderer*>(graphic->get_canvasRenderer()->cachedPtr)->GetVertexCount();
    };
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    // These are the outer quad's corners, -5 and 5, moved by 100. The inner quad is 20 wide with
    // corners at -10 and 10, so a mixed list would show in the positions or in the count of 4.
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(95, -5, 0));
    EXPECT_EQ(VertexSpy::s_Seen[2].position, Vector3(105, 5, 0));
    EXPECT_EQ(vertexCount(outer), 4);
    EXPECT_EQ(vertexCount(inner), 4);

    // The lists went back: the next frame rebuilds both the same way.
    outer->SetVerticesDirty();
    // Only the outer graphic was marked, but its shifter rebuilds the inner one again on the way.
    RunCanvasUpdate();
    ASSERT_EQ(VertexSpy::s_Seen.size(), 4u);
    EXPECT_EQ(VertexSpy::s_Seen[0].position, Vector3(95, -5, 0));
    EXPECT_EQ(vertexCount(outer), 4);
    EXPECT_EQ(vertexCount(inner), 4);
}

TEST_F(GraphicTest, OnlyThePreRenderStageRebuilds)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    Add<VertexSpy>(graphic->get_gameObject());
    // A new graphic starts with both its vertices and its material marked, so one rebuild has work
    // to do for each.
    ASSERT_TRUE(graphic->IsVerticesDirty());
    ASSERT_TRUE(graphic->IsMaterialDirty());
    // The stages are passed in directly, without the registry. After these four both the work and
    // the marks must still be there.
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout, CanvasUpdate::LatePreRender})
        graphic->Rebuild(stage);
    EXPECT_EQ(VertexSpy::s_Calls, 0);
    EXPECT_TRUE(graphic->IsVerticesDirty());
    graphic->Rebuild(CanvasUpdate::PreRender);
    EXPECT_EQ(VertexSpy::s_Calls, 1);
    EXPECT_FALSE(graphic->IsVerticesDirty());
    EXPECT_FALSE(graphic->IsMaterialDirty());
}

TEST_F(GraphicTest, CrossFadeAlphaRunsAnAlphaTweenOnUnscaledTime)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", canvas, Vector2(0, 0), Vector2(10, 10));
    Ref<ZelvoEngine::CanvasRenderer> renderer = graphic->get_canvasRenderer();
    // Set on the renderer and not on the graphic, as cross-fades work on the renderer's colour.
    // The three different channels would show it if an alpha fade overwrote them.
    renderer->SetColor(Color(0.2f, 0.4f, 0.6f, 1));

    graphic->CrossFadeColor(Color(0, 0, 0, 0), 1, true, false, false);  // neither channel: nothing
    graphic->CrossFadeAlpha(1, 0.2f, true);                             // the current alpha: nothing
    EXPECT_EQ(renderer->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));

    // A fixed frame time makes progress exact: 0.1 of a 0.2 second fade is one half, and alpha
    // going from 1 to 0.5 stands at 0.75 there.
    s_UnscaledDeltaTime = 0.1f;
    graphic->CrossFadeAlpha(0.5f, 0.2f, true);
    // The first step runs at once, already one frame in: half way, red, green and blue kept.
    EXPECT_EQ(renderer->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.75f));

    // The tween's own steps: progress by the unscaled time, the last one always at 1.
    ZelvoEngine::UI::ColorTween tween;
    // The callback writes into this list by reference, so the list has to outlive the steps below.
    std::vector<float> alphas;
    tween.m_StartColor = Color(1, 1, 1, 1);
    // Red, green and blue also differ from the start colour, but in Alpha mode only the alpha is
    // used.
    tween.m_TargetColor = Color(0, 0, 0, 0.5f);
    tween.m_TweenMode = ZelvoEngine::UI::ColorTweenMode::Alpha;
    tween.m_Duration = 0.2f;
    tween.m_IgnoreTimeScale = true;
    tween.AddOnChangedCallback(ZelvoEngine::EventAction<Color>::FromCallable(&alphas, [&alphas](Color c) { alphas.push_back(c.a); }));
    managed::IEnumerator steps = ZelvoEngine::UI::TweenDriver<ZelvoEngine::UI::ColorTween>::Run(tween);
    while (steps->MoveNext())
    {
    }
    // Time 0.1 gives 0.75 and time 0.2 gives 0.5. The closing step at progress 1 then repeats 0.5,
    // so the target is reached even when frame times do not add up to the duration.
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.5f}));
}

TEST_F(GraphicTest, ParentGroupsThatBlockNothingFailTheHitUnlessALowerGroupIgnoresThem)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<GameObject> outer = MakeRect("outer", canvas);
    auto& outerGroup = *static_cast<::CanvasGroup*>(AddNative(outer, "CanvasGroup"));
    Ref<GameObject> inner = MakeRect("inner", outer);
    auto& innerGroup = *static_cast<::CanvasGroup*>(AddNative(inner, "CanvasGroup"));
    Ref<PlainGraphic> graphic = MakeGraphic("quad", inner, Vector2(0, 0), Vector2(10, 10));

    EXPECT_TRUE(graphic->Raycast(Centre(), nullptr));
    // The inner group still blocks raycasts, but one group on the way up that does not is enough
    // to fail the hit.
    outerGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->Raycast(Centre(), nullptr));
    // The flag stops the search at the inner group, so the outer group's setting no longer counts.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_TRUE(graphic->Raycast(Centre(), nullptr));

    // Other filters above the ignoring group are still asked.
    Ref<RefusingFilter> filter = Add<RefusingFilter>(outer);
    // The flag hides parent groups only. A filter of another kind on the same outer object can
    // still refuse the hit.
    EXPECT_FALSE(graphic->Raycast(Centre(), nullptr));
    filter->m_Refuse = false;
    EXPECT_TRUE(graphic->Raycast(Centre(), nullptr));
}

TEST_F(GraphicTest, AGraphicMovesBetweenTheCanvasesLists)
{
    Ref<GameObject> first = MakeCanvas("first", kOverlay);
    Ref<GameObject> second = MakeCanvas("second", kOverlay);
    Ref<PlainGraphic> graphic = MakeGraphic("quad", first, Vector2(0, 0), Vector2(10, 10));
    EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(CanvasOf(first))->Contains(graphic));

    graphic->get_transform()->SetParent(second->get_transform(), false);
    // The move between lists happens on reparenting itself; no canvas update runs in between.
    EXPECT_FALSE(GraphicRegistry::GetGraphicsForCanvas(CanvasOf(first))->Contains(graphic));
    EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(CanvasOf(second))->Contains(graphic));

    graphic->set_enabled(false);
    // Disabled graphics leave the list, so whoever walks it meets enabled ones only.
    EXPECT_FALSE(GraphicRegistry::GetGraphicsForCanvas(CanvasOf(second))->Contains(graphic));

    Ref<GameObject> unused = MakeCanvas("unused", kOverlay);
    auto empty = GraphicRegistry::GetGraphicsForCanvas(CanvasOf(unused));
    EXPECT_EQ(empty->get_Count(), 0);
    // A canvas without graphics and a null canvas share one empty list. A caller must not add to
    // it, as the entry would then show up for both.
    EXPECT_EQ(empty.Get(), GraphicRegistry::GetGraphicsForCanvas(nullptr).Get());
}

TEST_F(GraphicTest, TheRaycasterAppendsTheFrontGraphicFirst)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<GraphicRaycaster> raycaster = Add<GraphicRaycaster>(canvas);
    Ref<PlainGraphic> back = MakeGraphic("back", canvas, Vector2(0, 0), Vector2(100, 100));
    Ref<PlainGraphic> front = MakeGraphic("front", canvas, Vector2(20, 0), Vector2(100, 100));
    RunCanvasUpdate();
    ASSERT_LT(back->get_depth(), front->get_depth());
    // Added after the update, so it has no depth yet. It covers the pointer as well and must still
    // be missing from the results.
    Ref<PlainGraphic> unplaced = MakeGraphic("unplaced", canvas, Vector2(0, 0), Vector2(100, 100));
    ASSERT_EQ(unplaced->get_depth(), -1);

    // The back graphic spans -50 to 50 and the front one -30 to 70, so an offset of 10 hits both.
    // After the 2 blank entries the new results get indices 2 and 3.
    Ref<managed::List<RaycastResult>> results = RaycastAt(raycaster, Centre(10, 0), 2);
    ASSERT_EQ(results->get_Count(), 4);
    EXPECT_EQ(NameOf(results->get_Item(2)), "front");
    EXPECT_EQ(results->get_Item(2).index, 2);
    EXPECT_EQ(NameOf(results->get_Item(3)), "back");
    EXPECT_EQ(results->get_Item(3).index, 3);
    EXPECT_EQ(results->get_Item(3).distance, 0);
    EXPECT_EQ(results->get_Item(3).depth, back->get_depth());

    // An offset of -45 lies within the back graphic but left of the front one's edge at -30.
    results = RaycastAt(raycaster, Centre(-45, 0));  // the back one alone
    ASSERT_EQ(results->get_Count(), 1);
    EXPECT_EQ(NameOf(results->get_Item(0)), "back");
}

TEST_F(GraphicTest, TheRaycasterDropsReversedGraphicsAndPointersOffScreen)
{
    Ref<GameObject> canvas = MakeCanvas("canvas", kOverlay);
    Ref<GraphicRaycaster> raycaster = Add<GraphicRaycaster>(canvas);
    // At 1200 the graphic is wider than the 1024 pixel screen, so a pointer just past the edge
    // still lies over it and only the screen check can drop it.
    Ref<PlainGraphic> graphic = MakeGraphic("wide", canvas, Vector2(0, 0), Vector2(1200, 100));
    RunCanvasUpdate();

    EXPECT_EQ(RaycastAt(raycaster, Vector2(1024, 384))->get_Count(), 1);       // viewport x 1
    EXPECT_EQ(RaycastAt(raycaster, Vector2(1024.1f, 384))->get_Count(), 0);    // past the right edge

    // Half a turn about y shows the graphic's back to the viewer while it still covers the centre.
    graphic->get_transform()->set_localRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(RaycastAt(raycaster, Centre())->get_Count(), 0);
    // Nothing but the flag changes, so the hit that returns shows that facing away was the reason
    // for the miss.
    raycaster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(RaycastAt(raycaster, Centre())->get_Count(), 1);
}
}  // namespace
}  // namespace uitest
