/*
 * Checks how canvas renderers become a canvas's elements, batches and submissions. A setter on a
 * renderer marks dirty flags; Canvas::Prepare copies the data of active renderers into the element
 * list, clears their flags and rebuilds the batched mesh; the canvas manager then submits the
 * batches through the global sink. The fixture creates one overlay canvas and installs a sink that
 * stores what it is given, so the tests can look at both ends. Slot indices come from a
 * preparation, so a canvas is prepared before its elements are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"

namespace
{
// "[placeholder]" where a nested canvas stands; renderers' names are filled in by NameSlot.
std::vector<std::string> ElementNames(Canvas& canvas)
{
    std::vector<std::string> names(canvas.GetElementList().elements.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (canvas.GetElementList().elements[i].isCanvasPlaceholder)
            names[i] = "[placeholder]";
    return names;
}

// Writes the renderer's name at the index of its primary slot and, for a mask, a second name at
// its end slot. Slots that are not attached are passed over, as they point to no element. The
// names must come from the canvas that holds the renderer.
void NameSlot(std::vector<std::string>& names, CanvasRenderer& renderer)
{
    const char* name = renderer.GetGameObject().GetName();
    if (renderer.GetPrimarySlot().IsAttached())
        names[size_t(renderer.GetPrimarySlot().elementIndex)] = name;
    if (renderer.GetMaskEndSlot().IsAttached())
        names[size_t(renderer.GetMaskEndSlot().elementIndex)] = std::string(name) + "-end";
}

std::vector<CanvasBatchSubmission>& Submissions()
{
    // The sink is a plain function without a context argument, so the list is a static. It lives
    // on between tests, which is why SetUp clears it.
    static std::vector<CanvasBatchSubmission> submissions;
    return submissions;
}

void RecordSubmission(const CanvasBatchSubmission& submission)
{
    Submissions().push_back(submission);
}
}

class CanvasRendererTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_Canvas = &CreateCanvas("Canvas", Canvas::kScreenSpaceOverlay);
        Submissions().clear();
        SetCanvasBatchSink(RecordSubmission);
    }
    void TearDown() override
    {
        // Taken out first, so that nothing is recorded while the base class tears down.
        SetCanvasBatchSink(nullptr);
        UITest::TearDown();
    }
    Transform& Root() { return TransformOf(m_Canvas->GetGameObject()); }
    std::vector<std::string> Collect(Canvas& canvas, std::initializer_list<CanvasRenderer*> renderers)
    {
        canvas.Prepare();
        std::vector<std::string> names = ElementNames(canvas);
        for (CanvasRenderer* renderer : renderers)
            NameSlot(names, *renderer);
        return names;
    }
    // Looks in m_Canvas, so the renderer must belong to that canvas and be attached. Tests call
    // this anew after each preparation, because the list may have been rebuilt.
    const CanvasElement& ElementOf(CanvasRenderer& renderer)
    {
        return m_Canvas->GetElementList().elements[size_t(renderer.GetPrimarySlot().elementIndex)];
    }

    Canvas* m_Canvas = nullptr;
};

TEST_F(CanvasRendererTest, SettersMarkTheirBitsAndTheDataArrivesAtTheNextPreparation)
{
    CanvasRenderer& renderer = CreateRenderer("Image", &Root());
    ASSERT_TRUE(m_Canvas->Prepare());
    ASSERT_EQ(0, renderer.GetDirtyFlags());

    renderer.SetColor(ColorRGBA(1, 0, 0, 1));
    // 0x440 is 0x40 plus 0x400, a bit that all the changes in this test have in common.
    EXPECT_EQ(0x440, renderer.GetDirtyFlags());
    EXPECT_EQ(1.0f, ElementOf(renderer).color.g); // not copied yet
    // IDs are compared, not pointers: a new mesh could be placed at the address of a freed one.
    int meshID = m_Canvas->GetBatchedMeshes().at(0).mesh->GetInstanceID();
    m_Canvas->Prepare();
    EXPECT_EQ(0.0f, ElementOf(renderer).color.g);
    int rebuiltID = m_Canvas->GetBatchedMeshes().at(0).mesh->GetInstanceID();
    EXPECT_NE(meshID, rebuiltID);

    // The same colour again still rebuilds.
    renderer.SetColor(ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(0x440, renderer.GetDirtyFlags());
    m_Canvas->Prepare();
    EXPECT_NE(rebuiltID, m_Canvas->GetBatchedMeshes().at(0).mesh->GetInstanceID());

    struct Case
    {
        const char* what;
        std::function<void()> change;
        uint16_t bits;
    };
    // The cases run in this order on one renderer. The 0x66D of a clear holds the bits of vertices
    // (0x425), colour (0x440) and material (0x408), together 0x46D, and 0x200 besides.
    const std::vector<Case> cases = {
        {"vertices", [&] { SetQuad(renderer, 0, 0, 4, 4); }, 0x425},
        {"new texture", [&] { renderer.SetMaterialIDs(1, 77); }, 0x408},
        {"mask flag", [&] { renderer.SetIsMask(true); }, 0x408},
        {"clear", [&] { renderer.Clear(); }, 0x66D},
    };
    for (const Case& c : cases)
    {
        // Clears the flags of the case before, so that each expected value belongs to one change.
        m_Canvas->Prepare();
        c.change();
        EXPECT_EQ(c.bits, renderer.GetDirtyFlags()) << c.what;
    }
}

TEST_F(CanvasRendererTest, AnInactiveRendererKeepsItsChangesExceptAClear)
{
    CanvasRenderer& renderer = CreateRenderer("Image", &Root());
    CanvasRenderer& other = CreateRenderer("Other", &Root());
    ASSERT_TRUE(m_Canvas->Prepare());
    renderer.GetGameObject().SetActive(false);

    // A new vertex count while inactive, and a rebuild caused by another renderer: the element
    // keeps the old array alive until it takes the new one.
    UIVertex eight[8] = {};
    renderer.SetVertices(eight, 8);
    other.SetColor(ColorRGBA(0, 0, 1, 1));
    m_Canvas->Prepare();
    // Still the 4 vertices of the original quad; the flags stay set, so the new count is picked up
    // once the renderer is active again.
    EXPECT_EQ(4, ElementOf(renderer).vertexCount);
    EXPECT_NE(0, renderer.GetDirtyFlags());

    renderer.GetGameObject().SetActive(true);
    m_Canvas->Prepare();
    EXPECT_EQ(8, ElementOf(renderer).vertexCount);

    renderer.GetGameObject().SetActive(false);
    // Unlike SetVertices above, this takes effect at the next preparation even though the renderer
    // is inactive: the element's vertex count and material drop to 0.
    renderer.Clear();
    m_Canvas->Prepare();
    EXPECT_EQ(0, ElementOf(renderer).vertexCount);
    EXPECT_EQ(0, ElementOf(renderer).material);
}

TEST_F(CanvasRendererTest, GroupsMultiplyTheirAlphasUpToTheCanvas)
{
    GameObject& outer = CreateRect("Outer", &Root());
    GameObject& inner = CreateRect("Inner", &TransformOf(outer));
    CanvasRenderer& renderer = CreateRenderer("Image", &TransformOf(inner));
    AddGroup(outer, 0.5f);
    CanvasGroup& lower = AddGroup(inner, 0.5f);
    m_Canvas->Prepare();
    // Both groups above the renderer count: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, ElementOf(renderer).groupAlpha);

    // The inner group now shuts out the outer one, so its own 0.5 is the result.
    lower.SetIgnoreParentGroups(true);
    m_Canvas->Prepare();
    EXPECT_FLOAT_EQ(0.5f, ElementOf(renderer).groupAlpha);

    // A disabled group neither counts nor shuts out the groups above it: this 0.5 is the outer
    // group's.
    lower.SetEnabled(false);
    m_Canvas->Prepare();
    EXPECT_FLOAT_EQ(0.5f, ElementOf(renderer).groupAlpha);

    // Outside alphas are clamped.
    lower.SetAlpha(7.0f);
    EXPECT_EQ(1.0f, lower.GetAlpha());
    lower.SetAlpha(std::nanf(""));
    EXPECT_EQ(1.0f, lower.GetAlpha());
}

// A mask that is switched on takes two elements. A-end comes after B and C, the children of A, and
// before D, its sibling, so the mask covers its own subtree and no more.
TEST_F(CanvasRendererTest, MasksEndAfterTheirLastDescendant)
{
    CanvasRenderer& a = CreateRenderer("A", &Root());
    a.SetIsMask(true);
    CanvasRenderer& b = CreateRenderer("B", &TransformOf(a.GetGameObject()));
    CanvasRenderer& c = CreateRenderer("C", &TransformOf(a.GetGameObject()));
    CanvasRenderer& d = CreateRenderer("D", &Root());
    // The extra parentheses keep the macro from reading the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "A-end", "D"}), Collect(*m_Canvas, {&a, &b, &c, &d}));
    EXPECT_EQ(kCanvasElementStencilMask, ElementOf(a).kind);
    EXPECT_EQ(kCanvasElementStencilMaskEnd,
              m_Canvas->GetElementList().elements[size_t(a.GetMaskEndSlot().elementIndex)].kind);
}

// The inner mask ends before the outer one, like closing brackets. No renderer follows M1's
// subtree, so the ends must also be added when the list simply stops.
TEST_F(CanvasRendererTest, NestedMasksAndALastMaskEndInOrder)
{
    CanvasRenderer& m1 = CreateRenderer("M1", &Root());
    CanvasRenderer& m2 = CreateRenderer("M2", &TransformOf(m1.GetGameObject()));
    CanvasRenderer& x = CreateRenderer("X", &TransformOf(m2.GetGameObject()));
    m1.SetIsMask(true);
    m2.SetIsMask(true);
    EXPECT_EQ((std::vector<std::string>{"M1", "M2", "X", "M2-end", "M1-end"}), Collect(*m_Canvas, {&m1, &m2, &x}));
}

TEST_F(CanvasRendererTest, ANestedCanvasGetsAPlaceholderAndIsNumberedInPlace)
{
    CanvasRenderer& p1 = CreateRenderer("P1", &Root());
    Canvas& nested = CreateCanvas("Nested", Canvas::kWorldSpace, &Root());
    CanvasRenderer& n1 = CreateRenderer("N1", &TransformOf(nested.GetGameObject()));
    CanvasRenderer& n2 = CreateRenderer("N2", &TransformOf(nested.GetGameObject()));
    CanvasRenderer& p2 = CreateRenderer("P2", &Root());

    // N1 and N2 are left out because their slots index the nested canvas's own element list, not
    // this one.
    EXPECT_EQ((std::vector<std::string>{"P1", "[placeholder]", "P2"}), Collect(*m_Canvas, {&p1, &p2}));
    nested.Prepare();
    EXPECT_EQ(0.0f, nested.GetNestedOrder());
    // Depths run on through the nested canvas: its two renderers take 1 and 2, so P2 gets 3
    // although it is the parent's second renderer. The placeholder takes no number.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), (std::vector<int>{p1.GetAbsoluteDepth(), n1.GetAbsoluteDepth(),
                                                                  n2.GetAbsoluteDepth(), p2.GetAbsoluteDepth()}));

    // Overriding sorting: no placeholder, numbered from 0 in its own tree.
    nested.SetEnabled(false);
    nested.SetOverrideSorting(true);
    nested.SetEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"P1", "P2"}), Collect(*m_Canvas, {&p1, &p2}));
    nested.Prepare();
    EXPECT_EQ(0, n1.GetAbsoluteDepth());
    EXPECT_EQ(1, n2.GetAbsoluteDepth());
}

// Different material IDs keep the two quads in separate batches, which share one mesh as its
// submeshes 0 and 1.
TEST_F(CanvasRendererTest, SubmissionCarriesEachBatchWithTheListedCanvassValues)
{
    Canvas& world = CreateCanvas("World", Canvas::kWorldSpace);
    world.SetEnabled(false);
    world.SetSortingOrder(3);
    world.SetEnabled(true);
    CanvasRenderer& first = CreateRenderer("First", &TransformOf(world.GetGameObject()), 1);
    CanvasRenderer& second = CreateRenderer("Second", &TransformOf(world.GetGameObject()), 2);
    (void)first;
    (void)second;

    GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();
    ASSERT_EQ(2u, Submissions().size());
    EXPECT_EQ(1, Submissions()[0].distanceSortingOrder);
    EXPECT_EQ(2, Submissions()[1].distanceSortingOrder);
    EXPECT_EQ(0, Submissions()[0].submesh);
    EXPECT_EQ(1, Submissions()[1].submesh);
    EXPECT_EQ(uint32_t(3) << 16, Submissions()[0].sortingKey);
    EXPECT_EQ(nullptr, Submissions()[0].camera);
    EXPECT_EQ(world.GetBatchedMeshes().at(0).mesh, Submissions()[0].mesh);

    // A second frame with nothing changed keeps the same batched mesh.
    Submissions().clear();
    // An unchanged canvas is submitted again on each call, though its mesh is not rebuilt.
    GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();
    ASSERT_EQ(2u, Submissions().size());
    EXPECT_EQ(world.GetBatchedMeshes().at(0).mesh, Submissions()[0].mesh);
}

TEST_F(CanvasRendererTest, ACanvasOfAnInactiveCameraIsNotSubmittedAndKeepsItsBatches)
{
    const bool ownManager = GetCameraManager() == nullptr;
    CreateCameraManager();
    GameObject& eye = CreatePlain("Eye");
    Camera& camera = *static_cast<Camera*>(AddComponent(eye, kCameraClassID, nullptr, nullptr));
    Canvas& canvas = CreateCanvas("CameraRoot", Canvas::kScreenSpaceCamera);
    canvas.SetCamera(&camera);
    CreateRenderer("Image", &TransformOf(canvas.GetGameObject()));

    GetCanvasManagerPtr()->SubmitCameraCanvases();
    ASSERT_EQ(1u, Submissions().size());
    EXPECT_EQ(&camera, Submissions()[0].camera);
    // Kept to show that the batch is neither dropped nor rebuilt while the camera is off.
    Mesh* batched = canvas.GetBatchedMeshes().at(0).mesh;

    camera.SetEnabled(false);
    Submissions().clear();
    GetCanvasManagerPtr()->SubmitCameraCanvases();
    EXPECT_TRUE(Submissions().empty());
    ASSERT_EQ(1u, canvas.GetBatchedMeshes().size());
    EXPECT_EQ(batched, canvas.GetBatchedMeshes().at(0).mesh);
    EXPECT_EQ(1, canvas.GetBatchCount());

    camera.SetEnabled(true);
    GetCanvasManagerPtr()->SubmitCameraCanvases();
    ASSERT_EQ(1u, Submissions().size());
    EXPECT_EQ(batched, Submissions()[0].mesh);

    DestroyObjectHighLevel(&camera, true);
    if (ownManager)
        DestroyCameraManager();
}

TEST_F(CanvasRendererTest, AnOversizedBatchIsNotSubmitted)
{
    Canvas& world = CreateCanvas("World", Canvas::kWorldSpace);
    CanvasRenderer& huge = CreateRenderer("Huge", &TransformOf(world.GetGameObject()));
    std::vector<UIVertex> vertices(70000);
    // 70000 vertices exceed 65535, the largest value a 16-bit index can hold. The canvas has no
    // other renderer, so leaving this one out means that nothing is submitted.
    huge.SetVertices(vertices.data(), int(vertices.size()));

    GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();
    EXPECT_TRUE(Submissions().empty());
    EXPECT_TRUE(m_Log.Contains("Canvas element contains more than 65535 vertices"));
}

TEST_F(CanvasRendererTest, AGroupOfAlphaZeroLeavesNothingToDrawButKeepsTheElements)
{
    CanvasRenderer& renderer = CreateRenderer("Image", &Root());
    // The group sits on the canvas's own object, so the alphas are gathered up to and including
    // the canvas. Prepare returns false, as nothing is visible, but the quad's element stays
    // attached with its 4 vertices.
    AddGroup(m_Canvas->GetGameObject(), 0.0f);
    EXPECT_FALSE(m_Canvas->Prepare());
    EXPECT_TRUE(renderer.GetPrimarySlot().IsAttached());
    EXPECT_EQ(4, ElementOf(renderer).vertexCount);
}
