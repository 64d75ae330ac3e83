// Skinned cloth over a skinned mesh renderer on the recording kit: its cloth
// scene and coefficient list, the hand-over and write-back of the skinned
// vertices, the constraints fading in after enabling, and the root bone's
// motion as acceleration.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/FakeClothKit.h"
#include "Runtime/MeshRenderer/Tests/SkinnedTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/SkinnedCloth.h"

namespace
{
// Fixture with a four-vertex arm mesh, a skinned mesh renderer and a cloth on the same game
// object, all running on a fake physics kit that records calls. Tests drive the cloth directly and
// then look at what reached the kit through Kit().
class SkinnedClothTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kit comes first: it provides the list that the mesh and the game object are
        // registered in, and the cloth needs it as soon as it is added.
        m_Kit = std::make_unique<meshrenderertests::FakeClothKit>();
        mesh = skinnedtests::MakeArmMesh();
        m_Kit->made->push_back(mesh->GetInstanceID());
        GameObject& body = m_Kit->made->Make({"Transform", "SkinnedMeshRenderer"});
        renderer = static_cast<SkinnedMeshRenderer*>(body.QueryComponentExactClass(kSkinnedMeshRendererClassID));
        // The renderer gets its mesh before the cloth is added, because the cloth takes its
        // particles from that mesh.
        renderer->SetSharedMesh(mesh->GetInstanceID());
        std::string error;
        cloth = static_cast<SkinnedCloth*>(AddComponentByName(body, "SkinnedCloth", &error));
        ASSERT_NE(cloth, nullptr) << error;
    }
    // The raw pointers below must not be used after this, since the objects were registered with
    // the kit.
    void TearDown() override { m_Kit.reset(); }

    // Fetches the kit cloth anew on each call, because CreateCloth() and re-enabling may replace
    // it. Don't keep the reference across those calls, and don't call this while there is no kit
    // cloth.
    physics3d::FakeCloth& Kit() { return *static_cast<physics3d::FakeCloth*>(cloth->GetKitCloth()); }

    skinnedtests::ScopedSkinningDevice scoped;
    std::unique_ptr<meshrenderertests::FakeClothKit> m_Kit;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    SkinnedCloth* cloth = nullptr;
};

TEST_F(SkinnedClothTest, ItLivesInAClothSceneWithoutCollisionOrTearingAndKeepsOneCoefficientPerParticle)
{
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    ASSERT_EQ(GetPhysicsKit().clothScenes.size(), 1u);
    EXPECT_EQ(&cloth->GetKitCloth()->getScene(), GetPhysicsKit().clothScenes[0]);
    EXPECT_NE(Kit().Desc().flags & physics3d::kClothDisableCollision, 0u);
    EXPECT_EQ(Kit().Desc().flags & physics3d::kClothTearable, 0u);
    // Tearing is switched off in two places, the cloth's description and its mesh, and both are
    // checked.
    EXPECT_EQ(Kit().getClothMesh()->getFlags() & physics3d::kClothMeshTearable, 0u);
    EXPECT_EQ(renderer->GetClothHandle(), cloth);
    ASSERT_EQ(cloth->GetCoefficients().size(), 4u);
    EXPECT_FLOAT_EQ(cloth->GetCoefficients()[3].collisionSphereRadius, 0.5f);

    // A stored list longer than the particles is cut, a shorter one extended.
    std::vector<ClothConstrainCoefficientsRecord> longList(9);
    longList[0].maxDistance = 0.2f;
    cloth->SetCoefficients(longList);
    // CreateCloth() fits the list to the four particles: nine records are cut to four, and the
    // front ones keep their values.
    cloth->CreateCloth();
    EXPECT_EQ(cloth->GetCoefficients().size(), 4u);
    EXPECT_FLOAT_EQ(cloth->GetCoefficients()[0].maxDistance, 0.2f);
    cloth->SetCoefficients({longList[0]});
    cloth->CreateCloth();
    ASSERT_EQ(cloth->GetCoefficients().size(), 4u);
    // Added records hold the default of 0.05 and are not copies of the one stored record, which
    // has 0.2.
    EXPECT_FLOAT_EQ(cloth->GetCoefficients()[2].maxDistance, 0.05f);
    ASSERT_EQ(Kit().ConstrainCoefficients().size(), 4u);

    // Disabling also unhooks the cloth, so the renderer is not left with a handle to it.
    cloth->SetEnabled(false);
    EXPECT_EQ(renderer->GetClothHandle(), nullptr);
}

TEST_F(SkinnedClothTest, TheFirstHandOverAfterEnablingMovesTheParticlesAndTheDistancesGrowWithinATenthOfASecond)
{
    std::vector<ClothConstrainCoefficientsRecord> list(4);
    for (ClothConstrainCoefficientsRecord& c : list)
        c.maxDistance = 0.4f;
    cloth->SetCoefficients(list);
    // Switching off and on restarts the fade at weight 0 and makes the next hand-over count as the
    // first one.
    cloth->SetEnabled(false);
    cloth->SetEnabled(true);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetBlendWeight(), 0.0f);

    std::vector<Vector3f> skinned = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    // The stride is the size of one vector because the arrays are tightly packed.
    cloth->SetSkinnedBuffers(skinned.data(), normals.data(), nullptr, sizeof(Vector3f));
    std::vector<Vector3f> particles(Kit().getNbParticles());
    Kit().getPositions(particles.data(), sizeof(Vector3f));
    // The first hand-over moves the particles themselves to the skinned pose, not just the targets
    // that constrain them.
    EXPECT_EQ(particles[3], Vector3f(3, 1, 0));
    ASSERT_EQ(Kit().ConstrainPositions().size(), particles.size());
    EXPECT_EQ(Kit().ConstrainPositions()[2].x, 2.0f);
    EXPECT_EQ(Kit().ConstrainNormals()[0].z, 1.0f);
    // A second hand-over holds the particles but does not move them.
    Kit().Log().Clear();
    cloth->SetSkinnedBuffers(skinned.data(), normals.data(), nullptr, sizeof(Vector3f));
    EXPECT_TRUE(Kit().Log().Matching("setPositions").empty());

    // The allowed distances fade in: 0 at first, half after 0.05 s, whole after 0.1 s.
    EXPECT_EQ(Kit().ConstrainCoefficients()[0].maxDistance, 0.0f);
    // Half of the tenth of a second gives a weight of 0.5, and 0.5 × 0.4 is 0.2.
    cloth->LateUpdateBy(0.05f);
    EXPECT_NEAR(Kit().ConstrainCoefficients()[0].maxDistance, 0.2f, 1e-6f);
    cloth->LateUpdateBy(0.05f);
    EXPECT_FLOAT_EQ(cloth->GetBlendWeight(), 1.0f);
    EXPECT_FLOAT_EQ(Kit().ConstrainCoefficients()[0].maxDistance, 0.4f);
    Kit().Log().Clear();
    // Once the weight has reached 1 the coefficients are no longer sent to the kit.
    cloth->LateUpdateBy(0.05f);
    EXPECT_TRUE(Kit().Log().Matching("setConstrainCoefficients").empty()) << "the blend is done";
}

TEST_F(SkinnedClothTest, ARootBoneAtConstantVelocityAddsOnlyTheVelocityTerm)
{
    Transform& root = *static_cast<Transform*>(renderer->GetGameObject().QueryTransform());
    // Re-enabling starts the motion tracking afresh with the root at its present place, so the
    // first step below is measured from there with no earlier velocity.
    cloth->SetEnabled(false);
    cloth->SetEnabled(true);
    root.SetPosition(Vector3f(0.1f, 0, 0));
    cloth->LateUpdateBy(0.1f);
    // v = (last - now) / dt = (-1, 0, 0): v|v| × 0.5 minus the change of v over dt.
    EXPECT_NEAR(Kit().getExternalAcceleration().x, -0.5f - 10.0f, 1e-4f);
    // Another 0.1 in 0.1 s keeps v at (-1, 0, 0). The part of -10 came from v going from 0 to -1
    // within 0.1 s; with no change of v only -0.5 is left.
    root.SetPosition(Vector3f(0.2f, 0, 0));
    cloth->LateUpdateBy(0.1f);
    EXPECT_NEAR(Kit().getExternalAcceleration().x, -0.5f, 1e-4f);
    EXPECT_EQ(Kit().getExternalAcceleration().y, 0.0f);
}

TEST_F(SkinnedClothTest, TheWriteBackPutsTheSimulatedVerticesIntoTheRenderersArrays)
{
    std::vector<Vector3f> skinned = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The cloth keeps the address of this array and later writes into it, so the array must stay
    // alive and in place until the write-back. This first hand-over also moves the particles, so
    // it has to come before the positions set below.
    cloth->SetSkinnedBuffers(skinned.data(), nullptr, nullptr, sizeof(Vector3f));
    // The kit moved particle 1.
    std::vector<Vector3f> moved = {{0, 0, 0}, {1, -0.5f, 0}, {2, 0, 0}, {3, 0, 0}};
    Kit().setPositions(moved.data(), sizeof(Vector3f));
    cloth->WriteBackSimulation();
    // One weld entry per mesh vertex, leading from the vertex to its particle.
    ASSERT_EQ(cloth->GetWeldMap().size(), 4u);
    EXPECT_EQ(skinned[1], Vector3f(1, -0.5f, 0));

    // The physics manager's frame step writes back every cloth of its scenes.
    skinned[1] = Vector3f(1, 0, 0);
    cloth->SetSkinnedBuffers(skinned.data(), nullptr, nullptr, sizeof(Vector3f));
    Kit().setPositions(moved.data(), sizeof(Vector3f));
    // The same write-back, this time reached through the manager's step. The fake kit leaves the
    // particles where they were set, so the expected value is exact.
    m_Kit->Manager().SimulateClothScenes(0.02f);
    EXPECT_EQ(skinned[1], Vector3f(1, -0.5f, 0));
}

TEST_F(SkinnedClothTest, TheClothPassSkinsHandsOverStepsAndUploadsTheSimulatedVertices)
{
    Transform& body = *static_cast<Transform*>(renderer->GetGameObject().QueryTransform());
    // Both bones are the object's own transform, so the skinned pose depends on the bind poses
    // alone: vertex 2 at x = 2 under a bone bound at 1.5 lands at 0.5.
    renderer->SetBones({body.GetInstanceID(), body.GetInstanceID()});
    renderer->RendererBecameVisible();
    ASSERT_EQ(renderer->GetClothHandle(), cloth);
    // One call runs the whole chain: skinning, hand-over to the cloth, the physics step, the
    // write-back and the upload.
    SkinnedMeshRenderer::UpdateClothSkinnedMeshes(0.02f);
    // The first hand-over put the particles at the skinned pose: the arm as it is bound.
    ASSERT_EQ(Kit().ConstrainPositions().size(), 4u);
    EXPECT_NEAR(Kit().ConstrainPositions()[2].x, 0.5f, 1e-5f) << "vertex 2 follows bone 1, bound at 1.5";
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(scoped.device.vbos.empty());
    skinnedtests::MappableVBO& vbo = *scoped.device.vbos.back();
    EXPECT_GE(vbo.uploads, 1);
    // Vertex 3 goes the same way: 3 - 1.5 is 1.5, read from the uploaded buffer and not from the
    // cloth.
    EXPECT_NEAR(vbo.Position(3).x, 1.5f, 1e-5f);
    // Pairs with RendererBecameVisible() above, so the renderer is no longer counted as visible
    // when it is destroyed.
    renderer->RendererBecameInvisible();
}
}
