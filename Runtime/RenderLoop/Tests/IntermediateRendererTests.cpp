// One-frame renderers: their layer, submesh, transform type and inverse scale
// as made, the list they join, and a destroyed mesh.

#include <gtest/gtest.h>

#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"

namespace
{
class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderLoopTestClasses();
        GetManagerContext().InitializeClassIDs();
        CreateRendererScene();
        mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemDefault, kCreateObjectDefault));
        mesh->SetSubMeshCount(2, false);
    }
    void TearDown() override
    {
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
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRenderer(Scaled(Vector3f(2, 2, 2)), mesh, bounds, 0, 40, false, false, 5, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 0);
    EXPECT_EQ(renderer->GetLayerMask(), 1u);
    EXPECT_EQ(renderer->GetSubsetIndex(0), 0);
    EXPECT_EQ(renderer->GetRendererType(), kRendererTypeIntermediate);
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
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    VertexChannelBinding channels;
    renderer->Render(0, channels);
    EXPECT_EQ(GetRendererScene()->GetIntermediateRenderers().GetRendererCount(), 1) << "it stays listed";
}

TEST_F(IntermediateRendererTest, ARendererWithNoListToJoinIsNotHandedBack)
{
    DestroyRendererScene();
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(CreateMeshIntermediateRenderer(Matrix4x4f(), mesh, bounds, 0, 0, false, false, 0, nullptr), nullptr);
    EXPECT_EQ(CreateMeshIntermediateRendererWithDistanceSortingOrder(Matrix4x4f(), mesh, 1, bounds, 0, 0, false,
                                                                     false, 0, nullptr),
              nullptr);
    CreateRendererScene();
}
}  // namespace
