// One-frame renderers: their layer, submesh, transform type and inverse scale
// as made, the list they join, a destroyed mesh, and which cameras see them
// for how long.

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"

namespace
{
// Makes one-frame mesh renderers through the factory functions and follows them until their list
// is emptied. A renderer made with a null camera joins the list of the renderer scene, one made
// for a camera joins the list of that camera, so a scene has to exist before a shared one is made.
// This fixture supplies the scene and a mesh for tests of the renderers alone; the culling fixture
// further down adds two cameras to check who sees a renderer and for how long.
class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderLoopTestClasses();
        GetManagerContext().InitializeClassIDs();
        CreateRendererScene();
        mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemDefault, kCreateObjectDefault));
        // Two submeshes make index 1 valid and leave 5 out of range for the tests.
        mesh->SetSubMeshCount(2, false);
    }
    void TearDown() override
    {
        // A test that destroys the mesh itself sets the pointer to null, which keeps it from being
        // destroyed twice.
        if (mesh != nullptr)
            DestroySingleObject(mesh);
        DestroyRendererScene();
    }

    static Matrix4x4f Scaled(const Vector3f& scale)
    {
        Matrix4x4f matrix;
        matrix.SetScale(scale);
        return matrix;
    }

    Mesh* mesh = nullptr;
};

TEST_F(IntermediateRendererTest, LayerSubmeshAndScaleAreSettledWhenMade)
{
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Layer 40 and submesh 5 are both out of range, and both fall back to 0; the layer mask is
    // then 1 << 0.
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRenderer(Scaled(Vector3f(2, 2, 2)), mesh, bounds, 0, 40, false, false, 5, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 0);
    EXPECT_EQ(renderer->GetLayerMask(), 1u);
    EXPECT_EQ(renderer->GetSubsetIndex(0), 0);
    EXPECT_EQ(renderer->GetRendererType(), kRendererTypeIntermediate);
    // A uniform scale of 2 gives type 1 and an inverse scale of 1 / 2, and it doubles the extents
    // from 1 to 2. The stretched renderer below, scaled on one axis only, gets type 2 and an
    // inverse scale of 1.
    EXPECT_EQ(renderer->GetTransformType(), 1);
    EXPECT_FLOAT_EQ(renderer->GetInverseScale(), 0.5f);
    EXPECT_FLOAT_EQ(renderer->GetWorldBounds().extents.x, 2.0f);
    EXPECT_TRUE(renderer->IsVisible());

    MeshIntermediateRenderer* stretched =
        CreateMeshIntermediateRenderer(Scaled(Vector3f(1, 2, 1)), mesh, bounds, 0, 7, false, false, 1, nullptr);
    EXPECT_EQ(stretched->GetLayer(), 7);
    EXPECT_EQ(stretched->GetSubsetIndex(0), 1);
    EXPECT_EQ(stretched->GetTransformType(), 2);
    EXPECT_FLOAT_EQ(stretched->GetInverseScale(), 1.0f);

    MeshIntermediateRenderer* sorted = CreateMeshIntermediateRendererWithDistanceSortingOrder(
        Matrix4x4f(), mesh, 9, bounds, 0, 0, false, false, 0, nullptr);
    EXPECT_EQ(sorted->GetDistanceSortingOrder(), 9);

    // All three were made with a null camera, so they are in the scene's list, in the order they
    // were made.
    IntermediateRenderers& list = GetRendererScene()->GetIntermediateRenderers();
    ASSERT_EQ(list.GetRendererCount(), 3);
    EXPECT_EQ(list.GetNodes()[0].renderer, renderer);
    EXPECT_EQ(list.GetNodes()[1].layer, 7);
    GetRendererScene()->ClearIntermediateRenderers();
    EXPECT_EQ(list.GetRendererCount(), 0);
}

TEST_F(IntermediateRendererTest, ARendererWhoseMeshWasDestroyedDrawsNothing)
{
    MeshIntermediateRenderer* renderer = CreateMeshIntermediateRendererWithMeshBounds(
        Matrix4x4f(), mesh, 0, 0, false, false, 0, nullptr);
    EXPECT_EQ(renderer->GetMesh(), mesh);
    DestroySingleObject(mesh);
    mesh = nullptr;
    // The renderer has to answer with null rather than with the old pointer, and Render has to
    // cope with that, because a mesh can die between the making of a renderer and its drawing.
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    VertexChannelBinding channels;
    renderer->Render(0, channels);
    EXPECT_EQ(GetRendererScene()->GetIntermediateRenderers().GetRendererCount(), 1) << "it stays listed";
}

TEST_F(IntermediateRendererTest, ARendererWithNoListToJoinIsNotHandedBack)
{
    // Without a scene there is no shared list, and the null camera names no other, so both
    // factories have to return null.
    DestroyRendererScene();
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(CreateMeshIntermediateRenderer(Matrix4x4f(), mesh, bounds, 0, 0, false, false, 0, nullptr), nullptr);
    EXPECT_EQ(CreateMeshIntermediateRendererWithDistanceSortingOrder(Matrix4x4f(), mesh, 1, bounds, 0, 0, false,
                                                                     false, 0, nullptr),
              nullptr);
    // Puts a scene back for TearDown to destroy.
    CreateRendererScene();
}
}  // namespace

namespace
{
// Sets two cameras over one scene: the base fixture's and one on a second game object. Make places
// its renderers in view of both, so a difference between what Seen returns for each comes from the
// list a renderer joined and not from its position.
class IntermediateRendererCullingTest : public renderlooptest::FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so the rest of this
        // one has to be left out explicitly.
        if (IsSkipped() || HasFatalFailure())
            return;
        SetCameraRenderStep(RenderCamera);
        // The one-frame renderer tests above end with no renderer scene.
        if (GetRendererScene() == nullptr)
            CreateRendererScene();
        m_Mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemDefault, kCreateObjectDefault));
        m_Other = &CreateGameObjectWithComponents("other", {"Transform", "Camera"});
        other = static_cast<Camera*>(m_Other->QueryComponentExactClass(kCameraClassID));
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, and then these pointers are still null.
        if (m_Other != nullptr)
            DestroyObjectHighLevel(m_Other, false);
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
        // The scene is not destroyed here, so its list is emptied lest a shared renderer turn up
        // in a later test.
        if (GetRendererScene() != nullptr)
            GetRendererScene()->ClearIntermediateRenderers();
        FlareAndHaloTest::TearDown();
    }

    // Five units in front of both cameras.
    MeshIntermediateRenderer* Make(Camera* only)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0, 0, 5));
        return CreateMeshIntermediateRenderer(matrix, m_Mesh, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0,
                                              false, false, 0, only);
    }

    // Culls anew at each call, so calls before and after a change can be compared. The order of
    // the entries is kept, and the test relies on it.
    static std::vector<const BaseRenderer*> Seen(Camera& camera)
    {
        CameraCullOutput culled;
        camera.Cull(culled);
        std::vector<const BaseRenderer*> seen;
        for (const CulledRendererEntry& entry : culled.visibleEntries)
            seen.push_back(entry.renderer);
        return seen;
    }

    Camera* other = nullptr;

private:
    Mesh* m_Mesh = nullptr;
    GameObject* m_Other = nullptr;
};

TEST_F(IntermediateRendererCullingTest, OnesForACameraAreSeenByItAloneAndGoAfterItRendersTheSharedOnesAfterTheFrame)
{
    const BaseRenderer* own = Make(camera);
    const BaseRenderer* shared = Make(nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(shared, nullptr);
    // The scene's list comes before the camera's own, although own was made first.
    EXPECT_EQ(Seen(*camera), (std::vector<const BaseRenderer*>{shared, own}));
    EXPECT_EQ(Seen(*other), (std::vector<const BaseRenderer*>{shared}));

    // Seen throws its cull output away, so the camera is culled once more for the output that
    // Render takes.
    CameraCullOutput culled;
    camera->Cull(culled);
    camera->Render(culled, Camera::kRenderSetTargetAndViewport);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0) << "gone once its camera rendered";
    EXPECT_EQ(Seen(*other), (std::vector<const BaseRenderer*>{shared})) << "the shared one lasts the frame";
    // Plays the end of the frame: rendering a camera leaves the scene's list alone, and this call
    // is what empties it.
    GetRendererScene()->ClearIntermediateRenderers();
    EXPECT_TRUE(Seen(*other).empty());
}
}  // namespace
