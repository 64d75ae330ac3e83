// The animation module interface for skinned meshes without bone transforms: binding by name
// hash, the skinning matrices of the default pose and of the evaluated skeleton, and the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/StridonAnimation.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace stridonanimationtests
{
// Bones are named by the CRC32 of their path below the animator, such as "Body/ArmL".
uint32_t PathID(const char* path) { return CRC32(path); }

// The test character without transforms below its animator, not yet evaluated.
class Unrolled
{
public:
    Unrolled() : m_Scene(Controller(), {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)}, true)
    {
        // The flag has to be set before Rebind, which then builds the bindings without the
        // transforms.
        m_Scene.GetAnimator().SetHasTransformHierarchy(false);
        m_Scene.GetAnimator().Rebind();
        // The binding test expects this name in the logged message.
        m_Scene.GetAnimator().GetAvatar()->SetName("Figure");
    }
    // Static because the constructor calls it to build m_Scene, before any member exists.
    static ControllerDesc Controller()
    {
        StateDesc state;
        state.name = "Raise";
        state.motions = {ClipMotion(0)};
        StateMachineDesc machine;
        machine.states = {state};
        ControllerDesc controller;
        controller.machines = {machine};
        controller.layers = {LayerDesc{}};
        return controller;
    }
    Animator& GetAnimator() { return m_Scene.GetAnimator(); }
    AnimatorScene& Scene() { return m_Scene; }
    // Dereferences the published interface, so StartAnimatorTestsOnce must have run before it is
    // used.
    IAnimation& Module() { return *GetIAnimation(); }

private:
    AnimatorScene m_Scene;
};

void ExpectPosition(const Matrix4x4f& m, const Vector3f& p, const char* what)
{
    // Only the translation is compared; a matrix with a wrong rotation would still pass.
    EXPECT_NEAR(m.GetPosition().x, p.x, 1e-5f) << what;
    EXPECT_NEAR(m.GetPosition().y, p.y, 1e-5f) << what;
    EXPECT_NEAR(m.GetPosition().z, p.z, 1e-5f) << what;
}
}  // namespace stridonanimationtests

using namespace stridonanimationtests;

TEST(StridonAnimationTest, TheModuleIsPublishedWithTheAnimatorClasses)
{
    StartAnimatorTestsOnce();
    ASSERT_NE(GetIAnimation(), nullptr);
}

TEST(StridonAnimationTest, BonesBindByPathAndAnUnmatchedOneStopsTheBinding)
{
    StartAnimatorTestsOnce();
    Unrolled figure;
    // Capturing starts after the figure is set up, so that only messages from the binding calls
    // are counted.
    LogMessageCapture log;
    const uint32_t none = 0;
    EXPECT_TRUE(figure.Module().BindBonesToSkeleton(figure.GetAnimator(), &none, 0, nullptr)) << "no bones bind";

    // The order differs from the skeleton's, where Body is 1, ArmL 2 and ArmR 3. "Body/Tail" does
    // not exist and stands before a bone that does, to show where binding stops.
    const uint32_t hashes[] = {PathID("Body/ArmR"), PathID("Body"), PathID("Body/Tail"), PathID("Body/ArmL")};
    // No bone here has index 77, so an entry that still holds it was not written.
    uint16_t indices[4] = {77, 77, 77, 77};
    EXPECT_TRUE(figure.Module().BindBonesToSkeleton(figure.GetAnimator(), hashes, 2, indices));
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(log.Count(), 0u);

    // Restores the marker, so the results of the first call cannot pass for those of the second.
    std::fill(std::begin(indices), std::end(indices), uint16_t(77));
    EXPECT_FALSE(figure.Module().BindBonesToSkeleton(figure.GetAnimator(), hashes, 4, indices));
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 0xFFFF) << "the unmatched bone";
    EXPECT_EQ(indices[3], 77) << "nothing after it";
    EXPECT_TRUE(log.Contains("The input bones do not match the skeleton of the Avatar(Figure)."));
}

TEST(StridonAnimationTest, WithATransformHierarchyNothingBindsAndNothingIsSaid)
{
    StartAnimatorTestsOnce();
    Unrolled figure;
    // Undoes what Unrolled set up; as there, Rebind has to follow the flag.
    figure.GetAnimator().SetHasTransformHierarchy(true);
    figure.GetAnimator().Rebind();
    LogMessageCapture log;
    const uint32_t hashes[] = {PathID("Body")};
    uint16_t index = 77;
    EXPECT_FALSE(figure.Module().BindBonesToSkeleton(figure.GetAnimator(), hashes, 1, &index));
    // The call fails before writing any index, so the marker is still there, unlike the 0xFFFF of
    // an unmatched bone.
    EXPECT_EQ(index, 77);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(StridonAnimationTest, BeforeTheFirstEvaluationTheDefaultPoseStandsAtTheAnimator)
{
    StartAnimatorTestsOnce();
    Unrolled figure;
    Transform& root = figure.Scene().TransformAt("");
    root.SetPosition(Vector3f(2, 0, 0));
    const float half = 0.5f * 1.5707963f;
    root.SetRotation(Quaternionf(0, std::sin(half), 0, std::cos(half)));  // a quarter turn about y
    // There is no evaluated pose yet, but the matrices below can still be calculated, from the
    // avatar's default pose and the animator's own transform.
    EXPECT_EQ(figure.Module().GetSkeletonPose(figure.GetAnimator()), nullptr);
    const uint16_t indices[] = {1, 2};
    Matrix4x4f out[2];
    ASSERT_TRUE(figure.Module().CalculateSkinMatrices(figure.GetAnimator(), indices, 2, out));
    ExpectPosition(out[0], Vector3f(2, 1, 0), "the body above the animator");
    // At rest the arm is at (-1, 1.5, 0) from the animator. The quarter turn takes that to (0,
    // 1.5, 1), and the animator's position adds 2 to x.
    ExpectPosition(out[1], Vector3f(2, 1.5f, 1), "the left arm turned with it: -x became +z");

    // One index outside the skeleton makes the whole call fail, even though the first is valid.
    const uint16_t outside[] = {1, 0xFFFF};
    EXPECT_FALSE(figure.Module().CalculateSkinMatrices(figure.GetAnimator(), outside, 2, out))
        << "a failed binding's index is never read";
}

TEST(StridonAnimationTest, TheEvaluatedSkeletonGivesTheMatricesAndTheJobAppliesRootAndBindPoses)
{
    StartAnimatorTestsOnce();
    Unrolled figure;
    figure.Scene().Step(0.5f);  // the left arm half raised: y 1 of 2
    const void* pose = figure.Module().GetSkeletonPose(figure.GetAnimator());
    ASSERT_NE(pose, nullptr);
    // Matrices come out in the order of these indices, not the skeleton's: the arm first, then the
    // body.
    const uint16_t indices[] = {2, 1};
    Matrix4x4f direct[2];
    ASSERT_TRUE(figure.Module().CalculateSkinMatrices(figure.GetAnimator(), indices, 2, direct));
    // The height is the body's 1 plus the arm's 1 at half of its raise to 2.
    ExpectPosition(direct[0], Vector3f(-1, 2, 0), "the arm where the clip holds it, below the body");

    Matrix4x4f bind[2], out[2];
    bind[0].SetTranslate(Vector3f(0, -1, 0));
    bind[1].SetTranslate(Vector3f(0, 0, 3));
    // The record holds plain pointers to the pose and to these local arrays, so all of them must
    // stay alive until the job has run.
    SkinMatrixJobRecord record;
    record.skeletonPose = pose;
    record.boneIndices = indices;
    record.rootMatrix.SetTranslate(Vector3f(10, 0, 0));
    record.boneCount = 2;
    record.bindPoses = bind;
    record.destination = out;
    // The job is a function taking the record's address. Called directly, it has filled `out` when
    // it returns.
    figure.Module().GetSkinMatrixJob()(&record);
    // For the arm x is 10 - 1 = 9 and y is 2 - 1 = 1, the last term being the bind pose. The body
    // gets x 10, y 1 and z 3 the same way.
    ExpectPosition(out[0], Vector3f(9, 1, 0), "root x matrix x bind pose");
    ExpectPosition(out[1], Vector3f(10, 1, 3), "the body");
}

TEST(StridonAnimationTest, ASkinnedMeshWithoutBoneTransformsFollowsTheAvatarSkeleton)
{
    StartAnimatorTestsOnce();
    Unrolled figure;
    auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemDefault, kCreateObjectDefault));
    // This order sets the order of the calculated poses: bones[0] is the body and bones[1] the
    // left arm. There is one bind pose for each hash.
    mesh->GetBoneNameHashes() = {PathID("Body"), PathID("Body/ArmL")};
    mesh->GetBindPosesForEditing().assign(2, Matrix4x4f());
    std::string error;
    auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentByName(figure.Scene().Root(), "SkinnedMeshRenderer", &error));
    ASSERT_NE(renderer, nullptr) << error;
    renderer->SetSharedMesh(mesh->GetInstanceID());
    Matrix4x4f bones[2];
    // No bone transforms are assigned, so the poses can only come from the avatar's skeleton.
    ASSERT_TRUE(renderer->CalculateBonePoses(bones, 2)) << "the default pose before any evaluation";
    ExpectPosition(bones[1], Vector3f(-1, 1.5f, 0), "the arm at rest");
    EXPECT_TRUE(renderer->IsBoundToAnimator());
    figure.Scene().Step(0.5f);
    // The same call now follows the evaluated skeleton: the arm's height goes from 1.5 at rest to
    // 2.
    ASSERT_TRUE(renderer->CalculateBonePoses(bones, 2));
    ExpectPosition(bones[0], Vector3f(0, 1, 0), "the body");
    ExpectPosition(bones[1], Vector3f(-1, 2, 0), "the arm half raised by the clip");
    // The renderer was given only the mesh's instance ID, so the test destroys the mesh itself.
    DestroySingleObject(mesh);
}
