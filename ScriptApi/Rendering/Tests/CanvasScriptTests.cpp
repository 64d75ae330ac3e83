// Canvases, canvas groups, canvas renderers, rect transforms and the rect transform utility through
// the script classes and the canvas's internal calls, on real engine objects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "ScriptApi/Rendering/UIVertex.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

namespace canvasscripttests
{
using managed::Ref;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ScriptCanvas = ZelvoEngine::Canvas;
using ScriptCanvasRenderer = ZelvoEngine::CanvasRenderer;
using ScriptRect = ZelvoEngine::RectTransform;
using Utility = ZelvoEngine::RectTransformUtility;

// The tests count log messages that contain this fragment, so the wording around it may vary
// without breaking them.
constexpr const char* kVertexLimitText = "exceeds the limit of 65535";

// Tests build their objects through Make or MakeCanvas, reach the engine side with NativeOf and
// the script side with Wrap, and leave cleanup to TearDown. A write on one side is often checked
// by a read on the other.
class CanvasScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderingTestEngine();
        // Clearing after the engine has started drops whatever startup logged, so the exact
        // message counts in the tests begin at zero.
        m_Log.Clear();
    }

    void TearDown() override
    {
        // Objects go in the reverse of the order they were made. IDs are kept instead of pointers
        // because a test may destroy its object itself. An ID that no longer leads to a GameObject
        // is then skipped.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
                DestroyGameObjectHierarchy(*gameObject);
        m_Made.clear();
        // The handler slot is static and would carry over into the next test. A handler may
        // capture a local of its test by reference, so it must not survive that test.
        ScriptCanvas::willRenderCanvases = nullptr;
    }

    // An active object with a rect transform and the named components, under the parent.
    ::GameObject& Make(const char* name, std::initializer_list<const char*> components = {}, ::Transform* parent = nullptr)
    {
        ::GameObject& gameObject = CreateGameObjectWithComponents(name, {"RectTransform"});
        // The rect transform already exists at this point, so components that work with one find
        // it when they are added.
        for (const char* component : components)
            AddComponentByName(gameObject, component, nullptr);
        // The local position is kept, so a new child sits at its default local placement under the
        // parent and does not hold its old world position.
        if (parent != nullptr)
            NativeRect(gameObject).SetParent(parent, ::Transform::kLocalPositionStays);
        // Objects with a parent are not recorded, since destroying the parent's hierarchy takes
        // them along. A parent passed in must therefore itself end up being destroyed.
        if (parent == nullptr)
            m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    ::Canvas& MakeCanvas(const char* name, int renderMode, ::Transform* parent = nullptr)
    {
        ::Canvas& canvas = *NativeOf<::Canvas>(Make(name, {"Canvas"}, parent));
        // The mode is set while the canvas is off, so the enabling that follows already sees the
        // final mode.
        canvas.SetEnabled(false);
        canvas.SetRenderMode(renderMode);
        canvas.SetEnabled(true);
        return canvas;
    }

    template <class T>
    static T* NativeOf(::GameObject& gameObject)
    {
        // The class ID filter is what makes the static cast valid. Callers dereference the result
        // unchecked, so the component must have been named when the object was made.
        return static_cast<T*>(gameObject.QueryComponentDerivedFrom(T::kClassID));
    }
    static ::RectTransform& NativeRect(::GameObject& gameObject) { return *NativeOf<::RectTransform>(gameObject); }

    template <class T>
    static Ref<T> Wrap(::Object* object)
    {
        return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
    }
    static Ref<ScriptRect> RectOf(::GameObject& gameObject) { return Wrap<ScriptRect>(&NativeRect(gameObject)); }

    static Ref<managed::List<ZelvoEngine::UIVertex>> VertexList(int count)
    {
        // The entries are identical copies of the template vertex, because the tests that use this
        // list look at the number of vertices and not at their contents.
        auto list = managed::New<managed::List<ZelvoEngine::UIVertex>>();
        for (int i = 0; i < count; ++i)
            list->Add(ZelvoEngine::UIVertex::simpleVert);
        return list;
    }

    LogMessageCapture m_Log;
    // Instance IDs of the parentless objects, in the order they were made.
    std::vector<int> m_Made;
};

// Root and nested canvas get different render modes, so the value read through the nested one
// shows whose setting is answered.
TEST_F(CanvasScriptTest, ANestedCanvasAnswersWithItsRootsValues)
{
    ::Canvas& root = MakeCanvas("root", ::Canvas::kScreenSpaceOverlay);
    ::Canvas& nested = MakeCanvas("nested", ::Canvas::kWorldSpace, static_cast<::Transform*>(root.GetGameObject().QueryTransform()));
    Ref<ScriptCanvas> script = Wrap<ScriptCanvas>(&nested);
    ASSERT_FALSE(script.IsNull());
    // The nested canvas was set to world space, yet the getter gives the root's overlay mode.
    EXPECT_EQ(script->get_renderMode(), ::Canvas::kScreenSpaceOverlay);
    EXPECT_FALSE(script->get_isRootCanvas());
    EXPECT_TRUE(Wrap<ScriptCanvas>(&root)->get_isRootCanvas());

    // A write through the nested canvas lands on the root. Zero is raised to the floor of 1e-4,
    // and both canvases then report that value.
    script->set_scaleFactor(0);
    EXPECT_FLOAT_EQ(root.GetScaleFactor(), 1e-4f);
    EXPECT_FLOAT_EQ(script->get_scaleFactor(), 1e-4f);
    // A negative value is raised to the same floor: -3 becomes 1e-4. It is read through the root's
    // own wrapper to show that the root was changed.
    script->set_referencePixelsPerUnit(-3);
    EXPECT_FLOAT_EQ(Wrap<ScriptCanvas>(&root)->get_referencePixelsPerUnit(), 1e-4f);
}

TEST_F(CanvasScriptTest, AMissingReceiverRaisesBeforeAnyChange)
{
    ::GameObject& gameObject = Make("gone", {"Canvas", "CanvasRenderer", "CanvasGroup"});
    Ref<ScriptCanvas> canvas = Wrap<ScriptCanvas>(NativeOf<::Canvas>(gameObject));
    Ref<ScriptCanvasRenderer> renderer = Wrap<ScriptCanvasRenderer>(NativeOf<::CanvasRenderer>(gameObject));
    Ref<ZelvoEngine::CanvasGroup> group = Wrap<ZelvoEngine::CanvasGroup>(NativeOf<::CanvasGroup>(gameObject));
    Ref<ScriptRect> rect = RectOf(gameObject);
    // The wrappers were fetched while the object was alive. They stay non-null references after
    // this call but no longer have an engine object behind them.
    DestroyGameObjectHierarchy(gameObject);

    EXPECT_MANAGED_THROW(canvas->get_renderMode(), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(canvas->set_scaleFactor(2), managed::NullReferenceException);
    // The argument is valid here, so the exception can only come from the dead receiver.
    EXPECT_MANAGED_THROW(renderer->SetVertices(VertexList(4)), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(renderer->get_absoluteDepth(), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(group->get_blocksRaycasts(), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(rect->set_pivot(Vector2(0, 0)), managed::NullReferenceException);
    // The optional arguments of the utility calls are never an error.
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(rect, Vector2(1, 1), nullptr));
}

TEST_F(CanvasScriptTest, WillRenderHandlersRunOncePerSubscription)
{
    ScriptCanvas::SendWillRenderCanvases();  // no handler: nothing happens

    int calls = 0;
    // The handler counts into a local by reference, so it must be unsubscribed or dropped before
    // that local goes away.
    auto handler = ScriptCanvas::WillRenderCanvases::FromCallable(&calls, [&calls] { ++calls; });
    ScriptCanvas::add_willRenderCanvases(handler);
    // Subscribing the same handler again adds a second entry and does not replace the first, so
    // one send raises the count from 0 to 2.
    ScriptCanvas::add_willRenderCanvases(handler);
    ScriptCanvas::SendWillRenderCanvases();
    EXPECT_EQ(calls, 2);

    // Removing takes away one of the two entries. The update below sends the event as well, and
    // the remaining entry brings the count from 2 to 3.
    ScriptCanvas::remove_willRenderCanvases(handler);
    ScriptCanvas::UpdateCanvasesNow();
    EXPECT_EQ(calls, 3);
}

TEST_F(CanvasScriptTest, TheVertexLimitRefusesOversizedListsAndArrays)
{
    ::CanvasRenderer& native = *NativeOf<::CanvasRenderer>(Make("element", {"CanvasRenderer"}));
    Ref<ScriptCanvasRenderer> renderer = Wrap<ScriptCanvasRenderer>(&native);

    // The limit is inclusive: exactly 65535 vertices are accepted without a message.
    renderer->SetVertices(VertexList(65535));
    EXPECT_EQ(native.GetVertexCount(), 65535);
    EXPECT_EQ(m_Log.CountContaining(kVertexLimitText), 0u);

    // The list is held in a variable because its own count is checked after the call.
    Ref<managed::List<ZelvoEngine::UIVertex>> tooMany = VertexList(65536);
    // One vertex too many refuses the whole list and does not cut it to the limit. The 65535
    // vertices from before are dropped, the caller's list is emptied and one message is logged.
    renderer->SetVertices(tooMany);
    EXPECT_EQ(native.GetVertexCount(), 0);
    EXPECT_EQ(tooMany->get_Count(), 0);
    EXPECT_EQ(m_Log.CountContaining(kVertexLimitText), 1u);

    auto array = managed::Array<ZelvoEngine::UIVertex>::New(65536);
    // The array overload keeps the same limit, which brings the message total to two.
    renderer->SetVertices(array, 65536);
    EXPECT_EQ(native.GetVertexCount(), 0);
    EXPECT_EQ(m_Log.CountContaining(kVertexLimitText), 2u);
    // The limit applies to the count passed in and not to the length of the array, so the same
    // array of 65536 is accepted when 65535 are asked for.
    renderer->SetVertices(array, 65535);
    EXPECT_EQ(native.GetVertexCount(), 65535);
}

TEST_F(CanvasScriptTest, ArrayCountsAreClampedToTheArray)
{
    ::CanvasRenderer& native = *NativeOf<::CanvasRenderer>(Make("element", {"CanvasRenderer"}));
    Ref<ScriptCanvasRenderer> renderer = Wrap<ScriptCanvasRenderer>(&native);
    auto ten = managed::Array<ZelvoEngine::UIVertex>::New(10);
    for (int i = 0; i < 10; ++i)
        ten->Data()[i].position = Vector3(float(i), 0, 0);

    // The count used is the one asked for, held between 0 and the array's length of 10: 20 gives
    // 10, 4 stays 4 and -5 gives 0.
    const struct
    {
        int count;
        int expected;
    } cases[] = {{20, 10}, {4, 4}, {-5, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        renderer->SetVertices(ten, c.count);
        EXPECT_EQ(native.GetVertexCount(), c.expected) << "count " << c.count;
    }
    // A null array counts as empty whatever count comes with it, and it raises no exception.
    renderer->SetVertices(nullptr, 8);
    EXPECT_EQ(native.GetVertexCount(), 0);

    // The renderer is filled first so that the clearing below is visible as a drop from 10 to 0.
    renderer->SetVertices(ten, 10);
    renderer->SetVerticesInternal(nullptr);  // a null list clears
    EXPECT_EQ(native.GetVertexCount(), 0);
}

TEST_F(CanvasScriptTest, RendererColourDepthAndGroupFlags)
{
    ::GameObject& gameObject = Make("element", {"CanvasRenderer", "CanvasGroup"});
    ::CanvasRenderer& native = *NativeOf<::CanvasRenderer>(gameObject);
    Ref<ScriptCanvasRenderer> renderer = Wrap<ScriptCanvasRenderer>(&native);
    // The colour channels differ from each other, so a swapped channel would show up in the
    // checks.
    renderer->SetColor(ZelvoEngine::Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_FLOAT_EQ(native.GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(renderer->GetColor().b, 0.75f);
    renderer->set_isMask(true);
    EXPECT_TRUE(native.GetIsMask());
    EXPECT_EQ(renderer->get_absoluteDepth(), -1);  // in no canvas

    Ref<ZelvoEngine::CanvasGroup> group = Wrap<ZelvoEngine::CanvasGroup>(NativeOf<::CanvasGroup>(gameObject));
    // These are the defaults of a new group, under which a raycast location is valid even with no
    // camera given.
    EXPECT_TRUE(group->get_interactable());
    EXPECT_TRUE(group->get_blocksRaycasts());
    EXPECT_TRUE(group->IsRaycastLocationValid(Vector2(0, 0), nullptr));
    // This flag is written on the engine side and read through the script class, the reverse of
    // the mask check above.
    NativeOf<::CanvasGroup>(gameObject)->SetIgnoreParentGroups(true);
    EXPECT_TRUE(group->get_ignoreParentGroups());
}

TEST_F(CanvasScriptTest, TheSimpleVertexIsAWhiteTemplateAtTheOrigin)
{
    const ZelvoEngine::UIVertex v = ZelvoEngine::UIVertex::simpleVert;
    EXPECT_EQ((Vector3{v.position.x, v.position.y, v.position.z}), Vector3(0, 0, 0));
    EXPECT_EQ(v.normal, Vector3(0, 0, -1));
    // Byte channels can reach the sum of 1020 only when all four are 255, which is opaque white.
    EXPECT_EQ(v.color.r + v.color.g + v.color.b + v.color.a, 4 * 255);
    EXPECT_EQ(v.tangent.x, 1);
    EXPECT_EQ(v.tangent.w, -1);
    EXPECT_EQ(v.uv0.x + v.uv0.y + v.uv1.x + v.uv1.y, 0);
}

TEST_F(CanvasScriptTest, RectPropertiesIgnoreTinyChangesAndRoundTrip)
{
    ::GameObject& gameObject = Make("element");
    Ref<ScriptRect> rect = RectOf(gameObject);
    rect->set_sizeDelta(Vector2(40, 20));
    rect->set_anchoredPosition(Vector2(3, 4));
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(40, 20));
    EXPECT_EQ(rect->get_anchoredPosition(), Vector2(3, 4));
    // The pivot is at its default centre, so the rect starts at -0.5 * 40 = -20 from it.
    const Rect r = rect->get_rect();
    EXPECT_FLOAT_EQ(r.x, -20);
    EXPECT_FLOAT_EQ(r.width, 40);

    // A change of 1e-5 per axis is below what the setter takes as a change, so the engine still
    // holds exactly 0.5. The axes move in opposite directions to cover both signs.
    rect->set_pivot(Vector2(0.5f + 1e-5f, 0.5f - 1e-5f));
    EXPECT_EQ(NativeRect(gameObject).GetPivot().x, 0.5f);
    EXPECT_EQ(NativeRect(gameObject).GetPivot().y, 0.5f);
}

TEST_F(CanvasScriptTest, CornersNeedFourSlots)
{
    ::GameObject& gameObject = Make("element");
    Ref<ScriptRect> rect = RectOf(gameObject);
    rect->set_sizeDelta(Vector2(10, 20));
    rect->set_position(Vector3(100, 50, 0));

    // Three slots are too few for four corners. The call writes nothing, so the marker in the
    // first slot survives, and it logs one message.
    auto three = managed::Array<Vector3>::New(3);
    three->Data()[0] = Vector3(7, 7, 7);
    rect->GetWorldCorners(three);
    EXPECT_EQ(three->Data()[0], Vector3(7, 7, 7));
    EXPECT_EQ(m_Log.Count(), 1u);
    // A null array is handled like a short one, with a message and no exception.
    rect->GetLocalCorners(nullptr);
    EXPECT_EQ(m_Log.Count(), 2u);

    // The filler value shows which slots were written: the first four get corners and the two
    // extra ones keep -1.
    auto six = managed::Array<Vector3>::New(6);
    for (int i = 0; i < 6; ++i)
        six->Data()[i] = Vector3(-1, -1, -1);
    rect->GetWorldCorners(six);
    // A 10 by 20 rect centred on (100, 50) spans x 95 to 105 and y 40 to 60. The corners run lower
    // left, upper left, upper right, lower right.
    EXPECT_EQ(six->Data()[0], Vector3(95, 40, 0));
    EXPECT_EQ(six->Data()[1], Vector3(95, 60, 0));
    EXPECT_EQ(six->Data()[2], Vector3(105, 60, 0));
    EXPECT_EQ(six->Data()[3], Vector3(105, 40, 0));
    EXPECT_EQ(six->Data()[4], Vector3(-1, -1, -1));
    EXPECT_EQ(six->Data()[5], Vector3(-1, -1, -1));
}

TEST_F(CanvasScriptTest, AnchorToParentEdgeAndSizeAlongAxis)
{
    ::GameObject& parent = Make("parent");
    RectOf(parent)->set_sizeDelta(Vector2(300, 200));
    ::GameObject& child = Make("child", {}, static_cast<::Transform*>(parent.QueryTransform()));
    Ref<ScriptRect> rect = RectOf(child);

    // Both x anchors move to the parent's right edge. With a centred pivot the position is -(10 +
    // 100 * 0.5) = -60, counted inwards from that edge.
    rect->AnchorToParentEdge(ZelvoEngine::RectEdge::Right, 10, 100);
    EXPECT_EQ(rect->get_anchorMin().x, 1);
    EXPECT_EQ(rect->get_anchorMax().x, 1);
    EXPECT_EQ(rect->get_sizeDelta().x, 100);
    EXPECT_EQ(rect->get_anchoredPosition().x, -60);

    // At the bottom edge the anchors are 0 and inwards is positive, so the same inset and size
    // give +60.
    rect->AnchorToParentEdge(ZelvoEngine::RectEdge::Bottom, 10, 100);
    EXPECT_EQ(rect->get_anchorMin().y, 0);
    EXPECT_EQ(rect->get_anchoredPosition().y, 60);

    // Stretched over the parent's full height: the size delta makes up the difference.
    rect->set_anchorMin(Vector2(0, 0));
    rect->set_anchorMax(Vector2(1, 1));
    // The anchors already span 200 units of the parent, so the delta is 50 - 200 * (1 - 0) = -150.
    rect->SetSizeAlongAxis(ZelvoEngine::RectAxis::Vertical, 50);
    EXPECT_EQ(rect->get_sizeDelta().y, -150);

    // With no parent the anchors span nothing, so even with stretched anchors the size delta
    // equals the size asked for, 70 - 0 = 70.
    Ref<ScriptRect> orphan = RectOf(Make("orphan"));
    orphan->set_anchorMax(Vector2(1, 1));
    orphan->SetSizeAlongAxis(ZelvoEngine::RectAxis::Horizontal, 70);
    EXPECT_EQ(orphan->get_sizeDelta().x, 70);
}

TEST_F(CanvasScriptTest, ScreenPointsWithoutACamera)
{
    // With no camera, screen coordinates serve directly as world x and y. The ray starts 100 units
    // before the z = 0 plane and points along +z.
    const ZelvoEngine::Ray ray = Utility::RayFromScreenPoint(nullptr, Vector2(30, 40));
    EXPECT_EQ(ray.get_origin(), Vector3(30, 40, -100));
    EXPECT_EQ(ray.get_direction(), Vector3(0, 0, 1));

    ::GameObject& gameObject = Make("element");
    Ref<ScriptRect> rect = RectOf(gameObject);
    rect->set_sizeDelta(Vector2(100, 50));
    // The rect now covers x 150 to 250 and y 75 to 125, which the containment checks below rely
    // on.
    rect->set_position(Vector3(200, 100, 0));
    Vector2 local;
    // The result is relative to the pivot: 230 - 200 = 30 and 90 - 100 = -10.
    EXPECT_TRUE(Utility::ScreenToLocalPointInRect(rect, Vector2(230, 90), nullptr, local));
    EXPECT_EQ(local, Vector2(30, -10));

    // A null rect sets no bounds, so even a point far off the screen counts as inside.
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(nullptr, Vector2(-1e6f, 0), nullptr));
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(rect, Vector2(150, 100), nullptr));  // the left edge
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(rect, Vector2(250, 125), nullptr));  // a corner
    // Borders belong to the rect, but half a pixel beyond the left edge at 150 is already outside.
    EXPECT_FALSE(Utility::RectangleContainsScreenPoint(rect, Vector2(149.5f, 100), nullptr));
}

TEST_F(CanvasScriptTest, PixelAdjustmentWithoutRectOrOnAWorldCanvas)
{
    // No rect gives an empty rect at the origin, without an exception.
    const Rect none = Utility::PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(none.x + none.y + none.width + none.height, 0);

    ::Canvas& canvas = MakeCanvas("world", ::Canvas::kWorldSpace);
    ::GameObject& element = Make("element", {}, static_cast<::Transform*>(canvas.GetGameObject().QueryTransform()));
    Ref<ScriptRect> rect = RectOf(element);
    // Size and position are fractional on purpose, so any snapping to whole pixels would change
    // the values compared below.
    rect->set_sizeDelta(Vector2(10.3f, 7.7f));
    rect->set_anchoredPosition(Vector2(0.4f, 0.2f));
    const Rect plain = rect->get_rect();
    // A world space canvas gets no pixel snapping, so the rect comes back exactly as it was. The
    // same holds for the point below.
    const Rect adjusted = Utility::PixelAdjustRect(rect, Wrap<ScriptCanvas>(&canvas));
    EXPECT_EQ(adjusted.x, plain.x);
    EXPECT_EQ(adjusted.y, plain.y);
    EXPECT_EQ(adjusted.width, plain.width);
    EXPECT_EQ(adjusted.height, plain.height);
    EXPECT_EQ(Utility::PixelAdjustPoint(Vector2(1.3f, 2.6f), rect, Wrap<ScriptCanvas>(&canvas)), Vector2(1.3f, 2.6f));
}

TEST_F(CanvasScriptTest, MirroringKeepingPositionsFlipsOnlyTheOwnPivot)
{
    ::GameObject& parent = Make("parent");
    ::GameObject& child = Make("child", {}, static_cast<::Transform*>(parent.QueryTransform()));
    Ref<ScriptRect> outer = RectOf(parent);
    Ref<ScriptRect> inner = RectOf(child);
    outer->set_pivot(Vector2(0.2f, 0.5f));
    outer->set_anchoredPosition(Vector2(5, 0));
    inner->set_pivot(Vector2(0.2f, 0.5f));
    inner->set_anchoredPosition(Vector2(5, 0));
    // The anchors are not symmetric about the middle, so mirroring them gives a visible change.
    inner->set_anchorMin(Vector2(0.1f, 0));
    inner->set_anchorMax(Vector2(0.3f, 1));

    // The first flag keeps the outer rect's position at 5 while its pivot goes from 0.2 to 0.8.
    // The second carries the mirroring to the child, which is flipped in full: position 5 becomes
    // -5, and anchors 0.1 to 0.3 become 1 - 0.3 = 0.7 to 1 - 0.1 = 0.9.
    Utility::MirrorLayoutOnAxis(outer, 0, true, true);
    EXPECT_FLOAT_EQ(outer->get_pivot().x, 0.8f);
    EXPECT_EQ(outer->get_anchoredPosition().x, 5);
    EXPECT_FLOAT_EQ(inner->get_pivot().x, 0.8f);
    EXPECT_EQ(inner->get_anchoredPosition().x, -5);
    EXPECT_FLOAT_EQ(inner->get_anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(inner->get_anchorMax().x, 0.9f);

    // Swapping exchanges x and y: the pivot (0.8, 0.5) becomes (0.5, 0.8), and the upper anchor
    // (0.9, 1) becomes (1, 0.9).
    Utility::SwapLayoutAxes(inner, false, false);
    EXPECT_FLOAT_EQ(inner->get_pivot().y, 0.8f);
    EXPECT_FLOAT_EQ(inner->get_anchorMax().x, 1);
    Utility::MirrorLayoutOnAxis(nullptr, 0, false, true);  // nothing to do
}
}  // namespace canvasscripttests

namespace canvasscripttests
{
TEST_F(CanvasScriptTest, EveryDeclaredCanvasCallResolvesToItsEngineFunction)
{
    std::vector<std::string> ours;
    // The check reports problems for other classes too, so the list is narrowed to the five owners
    // tested here. The trailing colons keep the canvas entry from also matching the group and
    // renderer classes.
    for (const std::string& problem : CheckDeclaredInternalCalls())
        for (const char* owner : {"Canvas::", "CanvasGroup::", "CanvasRenderer::", "RectTransform::", "RectTransformUtility::"})
            if (problem.find(std::string("ZelvoEngine.") + owner) != std::string::npos)
                ours.push_back(problem);
    // The first problem is enough for the failure text. The condition keeps front() from being
    // called on an empty vector.
    EXPECT_TRUE(ours.empty()) << (ours.empty() ? "" : ours.front());

    ::Canvas& canvas = MakeCanvas("sorted", ::Canvas::kScreenSpaceOverlay);
    // A negative order shows that the sign survives the way to the script side.
    canvas.SetSortingOrder(-7);
    Ref<ScriptCanvas> script = Wrap<ScriptCanvas>(&canvas);
    EXPECT_EQ(script->get_sortingOrder(), -7);
    // The exact render order is left open here, and just its lower bound is checked.
    EXPECT_GE(script->get_renderOrder(), 0);
    EXPECT_TRUE(script->get_worldCamera().IsNull());
    EXPECT_FALSE(script->get_pixelPerfect());
}
}  // namespace canvasscripttests
