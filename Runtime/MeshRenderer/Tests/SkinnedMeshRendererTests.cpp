// The skinned mesh renderer: its stored form, deformation by bones and by an animator's skeleton
// (through a fake animator module) on the job scheduler, blend shapes, bounds, skinning on first
// draw, and the messages of its failures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/MeshRenderer/Tests/SkinnedTestSupport.h"
#include "Runtime/Modules/IAnimation.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace
{
using skinnedtests::MappableVBO;
using skinnedtests::ScopedSkinningDevice;

// Stands in for the animator component, which the animator module will bring.
class TestAnimator : public Behaviour
{
public:
    // The class ID is the animator's own, so a lookup by kAnimatorClassID, such as
    // QueryComponentExactClass in the tests, finds this component.
    static constexpr int kClassID = kAnimatorClassID;
    explicit TestAnimator(MemoryLabel label) : Behaviour(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // Both hooks do nothing: the component joins no manager, and what an animator would supply
    // comes from FakeAnimation instead.
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// A skeleton of named bones with world matrices; binds by name hash and runs the matrix job.
class FakeAnimation final : public IAnimation
{
public:
    // Hands out the address of the vector itself, not of its first matrix; RunJob casts it back to
    // the same type, so the two must change together. Null tells the renderer that there is no
    // pose for the job, and it then asks CalculateSkinMatrices.
    const void* GetSkeletonPose(Object&) override { return withPose ? &skeleton : nullptr; }
    // The direct path taken when there is no pose. It copies the world matrices in the order of
    // the mesh's bones, with neither root matrix nor bind pose multiplied in, unlike RunJob.
    bool CalculateSkinMatrices(Object&, const uint16_t* indices, int count, Matrix4x4f* out) override
    {
        ++matrixCalls;
        for (int i = 0; i < count; ++i)
            out[i] = skeleton[indices[i]];
        return true;
    }
    SkinMatrixJobFunction GetSkinMatrixJob() override { return &RunJob; }
    // Turns each name hash into an index into skeleton. With bones {11: 1, 22: 0}, the hashes 11,
    // 22 give out = {1, 0}. The first unknown hash logs the mismatch and ends the search with
    // false, and entries of out before it have then already been written.
    bool BindBonesToSkeleton(Object&, const uint32_t* hashes, int count, uint16_t* out) override
    {
        // Counted before the lookup, so failed attempts count too; the test with the missing bone
        // relies on this.
        ++bindCalls;
        for (int i = 0; i < count; ++i)
        {
            auto found = bones.find(hashes[i]);
            if (found == bones.end())
            {
                ErrorString(FormatString(kAvatarBonesMismatchFormat, "Arm"));
                return false;
            }
            out[i] = found->second;
        }
        return true;
    }
    // Static, so that it can be passed as a plain function pointer; all it needs comes in the
    // record. The skeleton vector is read through a pointer, so it has to stay alive and unchanged
    // until the job has run.
    static void* RunJob(void* data)
    {
        auto& record = *static_cast<SkinMatrixJobRecord*>(data);
        const auto& skeleton = *static_cast<const std::vector<Matrix4x4f>*>(record.skeletonPose);
        for (int i = 0; i < record.boneCount; ++i)
        {
            // The bind pose stands rightmost and so acts on a vertex first, then the bone's
            // matrix, then the root matrix. Without bind poses a default matrix takes their place.
            // boneIndices selects the skeleton entry, while bind poses and destination follow the
            // mesh's own bone order.
            const Matrix4x4f bind = record.bindPoses != nullptr ? record.bindPoses[i] : Matrix4x4f();
            record.destination[i] = record.rootMatrix * skeleton[record.boneIndices[i]] * bind;
        }
        return nullptr;
    }

    // Name hash to index in skeleton; a hash that is absent here makes the binding fail.
    std::map<uint32_t, uint16_t> bones;
    // World matrices in the skeleton's order, which may differ from the mesh's bone order. They
    // are copies, so a test that moves a bone has to fill them again.
    std::vector<Matrix4x4f> skeleton;
    // Chooses the path: true offers the pose to the matrix job, false leads to
    // CalculateSkinMatrices.
    bool withPose = true;
    int bindCalls = 0;
    int matrixCalls = 0;
};

// SetUp calls this before each test, but the initialiser of the local static runs once per
// process, so the class is registered a single time. The derived-class bitset is built after the
// registration, as it has to take in the new class.
void RegisterTestAnimatorOnce()
{
    static bool registered = [] {
        Object::RegisterClass(kAnimatorClassID, kBehaviourClassID, "Animator", sizeof(TestAnimator),
                              ProduceObject<TestAnimator>, false);
        BuildDerivedFromBitset();
        return true;
    }();
    (void)registered;
}

// Compares axis by axis, so the allowed region is a box around b. A NaN coordinate fails, since
// comparisons with NaN are false.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// The arm bent by 90 degrees about z at its second bone (x = 1.5).
const Vector3f kBent[4] = {{0, 0, 0}, {1, 0, 0}, {1.5f, 0.5f, 0}, {1.5f, 1.5f, 0}};

// Sets up one renderer with the arm mesh and two bone transforms, but leaves its bone list empty.
// Tests call UseBones to drive it by transforms; the others rely on an animator or on blend shapes
// alone. The renderer is not visible at first, and UpdateAllSkinnedMeshes passes it over until
// RendererBecameVisible.
class SkinnedMeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meshrenderertests::StartOnce();
        RegisterTestAnimatorOnce();
        mesh = skinnedtests::MakeArmMesh();
        // The mesh is entered by hand because made.Make creates only game objects; this way it is
        // released along with them.
        made.push_back(mesh->GetInstanceID());
        GameObject& body = made.Make({"Transform", "SkinnedMeshRenderer"});
        renderer = static_cast<SkinnedMeshRenderer*>(body.QueryComponentExactClass(kSkinnedMeshRendererClassID));
        GameObject& bone0 = made.Make({"Transform"});
        GameObject& bone1 = made.Make({"Transform"});
        bones[0] = static_cast<Transform*>(bone0.QueryTransform());
        bones[1] = static_cast<Transform*>(bone1.QueryTransform());
        bones[1]->SetParent(bones[0]);
        // Set after the parenting, so 1.5 is measured from the first bone at the origin and puts
        // the elbow at x = 1.5.
        bones[1]->SetLocalPosition(Vector3f(1.5f, 0, 0));
        renderer->SetSharedMesh(mesh->GetInstanceID());
        renderer->SetQuality(1);
    }
    // The FakeAnimation is a local of the test body and is gone by now. The interface is cleared
    // here, before the fixture's members are destroyed, so that the renderer's destruction can't
    // reach it through a dangling pointer.
    void TearDown() override { SetIAnimation(nullptr); }

    // The order matters: position in this list is the bone index that the mesh's weights and bind
    // poses use.
    void UseBones() { renderer->SetBones({bones[0]->GetInstanceID(), bones[1]->GetInstanceID()}); }
    // Turns the local x axis of the second bone onto y. Only the transform changes; the renderer
    // isn't told, so tests of bounds have to mark them dirty or trigger a refresh themselves.
    void Bend() { bones[1]->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), float(M_PI) * 0.5f)); }
    // The cast holds because the fixture's device makes MappableVBO buffers. It dereferences
    // GetVBO, so an update or a draw must have created the buffer first.
    MappableVBO& RendererVBO() { return *static_cast<MappableVBO*>(renderer->GetVBO()); }
    // Vertices 0 and 1 lie before the elbow and stay. Vertex 2 starts at x = 2, 0.5 beyond it, and
    // lands at (1.5, 0.5); vertex 3 starts at x = 3, 1.5 beyond, and lands at (1.5, 1.5). A failed
    // ASSERT leaves only this helper, not the calling test.
    void ExpectBent()
    {
        ASSERT_NE(renderer->GetVBO(), nullptr);
        for (uint32_t v = 0; v < 4; ++v)
            EXPECT_TRUE(Near(RendererVBO().Position(v), kBent[v]))
                << "vertex " << v << " at " << RendererVBO().Position(v).x << ", " << RendererVBO().Position(v).y;
    }

    // Declared before made, because members are destroyed in reverse order: the renderer and its
    // vertex buffer go while the skinning device still exists.
    ScopedSkinningDevice scoped;
    meshrenderertests::MadeObjects made;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* bones[2] = {};
};

// Serialises into memory. CompleteWriting has to come before the return, since the cached writer
// may still hold the last bytes until then.
std::vector<uint8_t> Write(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(kCloneTransferFlag);
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The counterpart of Write: it uses the same transfer flag, so both sides agree on the layout, and
// limits the reader to exactly the bytes given.
void Read(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kCloneTransferFlag);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

TEST_F(SkinnedMeshRendererTest, StoredFormHasItsFieldsInOrderAndRoundTrips)
{
    TypeTree tree;
    GenerateTypeTree(*renderer, tree, 0, int(sizeof(SkinnedMeshRenderer)));
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree* child : tree.m_Children)
        names.push_back(child->m_Name);
    // Only the last eight fields are compared, so whatever stands before them in the tree doesn't
    // matter here. The size check that follows keeps names.end() - 8 from running past the
    // beginning.
    const std::vector<std::string> tail = {"m_Quality", "m_UpdateWhenOffscreen", "m_Mesh",   "m_Bones",
                                           "m_BlendShapeWeights", "m_RootBone", "m_AABB", "m_DirtyAABB"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(tail.size()), names.end()), tail);
    // Counted from the end of the eight: m_DirtyAABB is last, so size - 2 is m_AABB, size - 5 is
    // m_Bones and size - 8 is m_Quality. A field added to the tail shifts these offsets.
    const TypeTree& aabb = *tree.m_Children[names.size() - 2];
    ASSERT_EQ(aabb.m_Children.size(), 2u);
    EXPECT_EQ(aabb.m_Children[0]->m_Name, "m_Center");
    EXPECT_NE(aabb.m_Children[1]->m_MetaFlag & 0x200000, 0);
    EXPECT_NE(tree.m_Children[names.size() - 8]->m_MetaFlag & 0x800, 0) << "m_Quality";
    EXPECT_NE(tree.m_Children[names.size() - 5]->m_MetaFlag & 1, 0) << "m_Bones";

    UseBones();
    // Differs from the 1 set in SetUp, so the value read back must have come through the stream.
    renderer->SetQuality(2);
    renderer->SetUpdateWhenOffscreen(true);
    renderer->SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    renderer->SetStoredAABBDirty(false);
    renderer->SetBlendShapeWeight(0, 1.0f); // no channels: refused
    GameObject& other = made.Make({"Transform", "SkinnedMeshRenderer"});
    auto* copy = static_cast<SkinnedMeshRenderer*>(other.QueryComponentExactClass(kSkinnedMeshRendererClassID));
    Read(*copy, Write(*renderer));
    EXPECT_EQ(copy->GetQuality(), 2);
    EXPECT_TRUE(copy->GetUpdateWhenOffscreen());
    EXPECT_EQ(copy->GetSharedMeshID(), mesh->GetInstanceID());
    EXPECT_EQ(copy->GetBones(), renderer->GetBones());
    EXPECT_EQ(copy->GetStoredAABB().center, Vector3f(1, 2, 3));
    EXPECT_EQ(copy->GetStoredAABB().extents, Vector3f(4, 5, 6));
    EXPECT_FALSE(copy->IsStoredAABBDirty());

    // A box that is not a number is recomputed rather than trusted.
    renderer->SetStoredAABB(AABB(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0), Vector3f(1, 1, 1)));
    // Only the centre's x is NaN, yet the whole box is given up: the extents come back as 0, not
    // as the 1 that was set, and the copy is marked dirty.
    Read(*copy, Write(*renderer));
    EXPECT_TRUE(copy->IsStoredAABBDirty());
    EXPECT_EQ(copy->GetStoredAABB().extents, Vector3f(0, 0, 0));
}

TEST_F(SkinnedMeshRendererTest, ALevelWrittenWithTheFormerMeshFieldNameLoadsItsMesh)
{
    // One level described with the field's former name and one with its own: the same bytes,
    // and the loaded renderer draws the level's mesh.
    auto describe = [](const char* field) {
        return std::string(R"({"mainData": {"name": "Main", "objects": []},
            "levels": [{"name": "Yard", "objects": [{"class": "Mesh", "id": "arm", "fields": {"m_Name": "arm"}}],
              "gameObjects": [{"name": "Body", "components": [{"class": "Transform"},
                {"class": "SkinnedMeshRenderer", "fields": {")") + field + R"(": {"ref": "arm"}}}]}]}]})";
    };
    testsupport::TempDirectory current, former;
    std::string error;
    ASSERT_TRUE(CompileScene(describe("m_Mesh"), "level.json", current.Path(), error)) << error;
    ASSERT_TRUE(CompileScene(describe("m_LodMesh"), "level.json", former.Path(), error)) << error;
    std::string currentBytes, formerBytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(current.File("level0"), currentBytes));
    ASSERT_TRUE(testsupport::ReadFileBytes(former.File("level0"), formerBytes));
    // Equal bytes mean that the scene compiler itself maps the former name to the present one; the
    // level file keeps no trace of which was used.
    EXPECT_EQ(formerBytes, currentBytes);

    // Has to precede the loading, because the level is asked for by the relative path "level0".
    SetWorkingDirectory(former.Path());
    CreatePersistentManager();
    // Local IDs in description order: the mesh, the game object, its transform, the renderer.
    auto load = [](int32_t localID) {
        return LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("level0", localID));
    };
    Object* arm = load(1);
    Object* body = load(2);
    Object* loaded = load(4);
    // Recorded before the assertions, so the loaded objects are cleaned up even if one of them
    // fails. Either may be null if loading failed, hence the checks.
    if (body != nullptr)
        made.push_back(body->GetInstanceID());
    if (arm != nullptr)
        made.push_back(arm->GetInstanceID());
    // The manager and the working directory are put back before the first ASSERT, which could
    // leave the test early and let them leak into the next one. The directory must also be left
    // before former is deleted.
    DestroyPersistentManager();
    ResetWorkingDirectory();
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(loaded, nullptr);
    // Checked first because the cast below is unchecked.
    ASSERT_TRUE(loaded->IsDerivedFrom(kSkinnedMeshRendererClassID));
    EXPECT_EQ(static_cast<SkinnedMeshRenderer*>(loaded)->GetSharedMeshID(), arm->GetInstanceID());
}

TEST_F(SkinnedMeshRendererTest, BonesDeformTheMeshTheSameWithAndWithoutWorkers)
{
    UseBones();
    Bend();
    // Puts the renderer into the visible list, from which the update takes its work.
    renderer->RendererBecameVisible();
    ASSERT_TRUE(renderer->IsInVisibleList());
    std::vector<uint8_t> results[2];
    // The value serves both as switch and as index into results: 0 runs without a scheduler, 1
    // with one. The scheduler lives only for its own round.
    for (int workers : {0, 1})
    {
        if (workers)
            CreateJobScheduler();
        std::vector<SkinnedMeshRenderer*> processed;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &processed);
        EXPECT_EQ(processed, std::vector<SkinnedMeshRenderer*>{renderer});
        ExpectBent();
        // A copy, since the second round deforms into the renderer's buffer again.
        results[workers] = RendererVBO().bytes;
        if (workers)
            DestroyJobScheduler();
    }
    // Compared byte by byte, which is stricter than the tolerance in ExpectBent: threading may not
    // change even the last bit.
    EXPECT_EQ(results[0], results[1]);
    // Pass 0 belongs to renderers that drive a cloth: none here.
    std::vector<SkinnedMeshRenderer*> processed;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &processed);
    EXPECT_TRUE(processed.empty());
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(renderer->IsInVisibleList());
}

TEST_F(SkinnedMeshRendererTest, AnAnimatorSkeletonDrivesAnEmptyBoneList)
{
    FakeAnimation animation;
    // The skeleton's order is the reverse of the mesh's: hash 11, the first bone, is at index 1,
    // and hash 22 at index 0. A renderer that ignored the bound indices would swap the bones and
    // miss the bent shape.
    animation.bones = {{11, 1}, {22, 0}};
    animation.skeleton = {bones[1]->GetLocalToWorldMatrix(), bones[0]->GetLocalToWorldMatrix()};
    Bend();
    // Taken again after Bend, because the vector holds copies from before the rotation.
    animation.skeleton[0] = bones[1]->GetLocalToWorldMatrix();
    animation.skeleton[1] = bones[0]->GetLocalToWorldMatrix();
    SetIAnimation(&animation);
    // The animator sits on a parent of the renderer's game object.
    GameObject& parent = made.Make({"Transform", "Animator"});
    static_cast<Transform*>(renderer->GetGameObject().QueryTransform())
        ->SetParent(static_cast<Transform*>(parent.QueryTransform()));
    renderer->RendererBecameVisible();
    for (bool withPose : {true, false}) // the matrix job, then the direct matrices
    {
        animation.withPose = withPose;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        ExpectBent();
        EXPECT_TRUE(renderer->IsBoundToAnimator());
    }
    // Two updates but one binding: the indices are kept once bound. The matrix call comes from the
    // second round alone, as the first had a pose and went through the job.
    EXPECT_EQ(animation.bindCalls, 1);
    EXPECT_EQ(animation.matrixCalls, 1);

    // The animator goes without telling: the renderer deforms nothing and touches nothing of it.
    DestroyObjectHighLevel(parent.QueryComponentExactClass(kAnimatorClassID), false);
    std::vector<SkinnedMeshRenderer*> processed;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &processed);
    EXPECT_TRUE(processed.empty());
    // Unbinding has to work although the animator is already destroyed, and it clears the bound
    // state.
    renderer->UnbindAnimator();
    EXPECT_FALSE(renderer->IsBoundToAnimator());
}

TEST_F(SkinnedMeshRendererTest, AnAvatarWithoutTheBoneIsReportedAtEveryAttemptAndNeverDeforms)
{
    FakeAnimation animation;
    animation.bones = {{11, 0}}; // 22 is missing
    animation.skeleton = {Matrix4x4f()};
    SetIAnimation(&animation);
    GameObject& parent = made.Make({"Transform", "Animator"});
    static_cast<Transform*>(renderer->GetGameObject().QueryTransform())
        ->SetParent(static_cast<Transform*>(parent.QueryTransform()));
    LogMessageCapture log;
    renderer->RendererBecameVisible();
    for (int frame = 0; frame < 3; ++frame)
    {
        std::vector<SkinnedMeshRenderer*> processed;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &processed);
        EXPECT_TRUE(processed.empty());
    }
    // Hash 11 is found and 22 is not, so each binding returns false. The failure isn't remembered:
    // three updates make three attempts and three messages.
    EXPECT_EQ(animation.bindCalls, 3);
    EXPECT_EQ(log.CountContaining("The input bones do not match the skeleton of the Avatar(Arm)."), 3u);
    EXPECT_FALSE(renderer->IsBoundToAnimator());
}

// Mesh with one blend-shape channel "lift" whose single frame (full at 100) lifts vertex 3 by 1.
void AddLiftChannel(Mesh& mesh)
{
    // The parts refer to each other by counts: the channel has one frame, the frame one vertex,
    // and fullWeights holds one entry per frame. Whoever adds a frame has to extend shapes,
    // fullWeights and frameCount together.
    BlendShapeData& shapes = mesh.GetBlendShapeDataForEditing();
    BlendShapeVertex lift;
    lift.vertex = Vector3f(0, 1, 0);
    lift.index = 3;
    shapes.vertices = {lift};
    MeshBlendShape frame;
    frame.vertexCount = 1;
    shapes.shapes = {frame};
    MeshBlendShapeChannel channel;
    channel.name.Set("lift", kMemDefault);
    channel.nameHash = 99;
    channel.frameCount = 1;
    shapes.channels = {channel};
    shapes.fullWeights = {100.0f};
}

TEST_F(SkinnedMeshRendererTest, BlendShapesAloneDeformAMeshWithoutBoneWeights)
{
    Mesh* plain = skinnedtests::MakeArmMesh(false);
    made.push_back(plain->GetInstanceID());
    // The channel is added before the mesh is assigned, so the renderer already finds it when it
    // takes the mesh and accepts weight 0.
    AddLiftChannel(*plain);
    renderer->SetSharedMesh(plain->GetInstanceID());
    renderer->SetBlendShapeWeight(0, 50.0f);
    renderer->RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    // A weight of 50 out of a full 100 applies half of the lift of 1, so vertex 3 goes from y = 0
    // to 0.5. Vertex 2 isn't in the frame and stays.
    EXPECT_TRUE(Near(RendererVBO().Position(3), Vector3f(3, 0.5f, 0)));
    EXPECT_TRUE(Near(RendererVBO().Position(2), Vector3f(2, 0, 0)));
}

TEST_F(SkinnedMeshRendererTest, WeightsAtOrBelowTheThresholdSkipTheBlendPass)
{
    AddLiftChannel(*mesh);
    // SetUp assigned this mesh before it had a channel. Taking it away and assigning it again
    // makes the renderer take it up with the channel.
    renderer->SetSharedMesh(0);
    renderer->SetSharedMesh(mesh->GetInstanceID());
    UseBones();
    // The first value is exactly the threshold and must not count; the second is just above it and
    // must.
    for (float weight : {0.0001f, 0.00011f})
    {
        renderer->SetBlendShapeWeight(0, weight);
        SkinMeshInfo info;
        ASSERT_TRUE(renderer->PrepareSkin(0, 0, info, nullptr));
        EXPECT_EQ(info.blendShapeWeightCount, weight > 0.0001f ? 1 : 0) << weight;
        // Each successful PrepareSkin is paired with a Release, inside the loop because info is
        // new in each round.
        info.Release();
    }
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesOrTheStoredBox)
{
    UseBones();
    renderer->RendererBecameVisible();
    renderer->RefreshTransformInfo();
    // Stored box: computed once from the pose at that time, then kept while the arm bends.
    AABB straight = renderer->GetStoredAABB();
    // The straight arm ends with vertex 3 at x = 3.
    EXPECT_NEAR(straight.GetMax().x, 3.0f, 1e-4f);
    EXPECT_FALSE(renderer->IsStoredAABBDirty());
    Bend();
    // Moving a bone marks nothing, so the bounds are marked by hand. The refresh then really runs,
    // and the unchanged 3 shows that the stored box was used rather than an old result kept.
    renderer->SetBoundsDirtyForSkinning();
    renderer->RefreshTransformInfo();
    EXPECT_NEAR(renderer->GetWorldBounds().GetMax().x, 3.0f, 1e-4f);
    // Marking it dirty recomputes it once, from the bent pose.
    renderer->SetStoredAABBDirty(true);
    renderer->SetBoundsDirtyForSkinning();
    renderer->RefreshTransformInfo();
    // From the bent positions (1.5, 0.5) and (1.5, 1.5), the largest x and the largest y are both
    // 1.5.
    EXPECT_NEAR(renderer->GetWorldBounds().GetMax().x, 1.5f, 1e-4f);
    EXPECT_NEAR(renderer->GetWorldBounds().GetMax().y, 1.5f, 1e-4f);
    EXPECT_FALSE(renderer->IsStoredAABBDirty());
    // Off-screen updates follow the bones every time.
    bones[1]->SetLocalRotation(Quaternionf(0, 0, 0, 1));
    // The arm is straight again while the stored box still describes the bent pose. The maximum of
    // 3 in x and 0 in y can therefore only come from the bones.
    renderer->SetUpdateWhenOffscreen(true);
    renderer->SetBoundsDirtyForSkinning();
    renderer->RefreshTransformInfo();
    EXPECT_NEAR(renderer->GetWorldBounds().GetMax().x, 3.0f, 1e-4f);
    EXPECT_NEAR(renderer->GetWorldBounds().GetMax().y, 0.0f, 1e-4f);
}

TEST_F(SkinnedMeshRendererTest, ARendererThatBecomesVisibleIsSkinnedBeforeItsFirstDraw)
{
    UseBones();
    Bend();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr); // not visible yet: not deformed
    EXPECT_EQ(renderer->GetVBO(), nullptr);
    renderer->RendererBecameVisible();
    VertexChannelBinding channels;
    // No update runs between becoming visible and this draw, so the deformation has to happen
    // inside Render.
    renderer->Render(0, channels);
    ExpectBent();
    EXPECT_EQ(RendererVBO().draws, 1);
}

// Bones that move tell the renderer nothing: when it comes into view its scene node (bounds and
// the transform information culling copies) is refreshed from the bones as they stand.
TEST_F(SkinnedMeshRendererTest, ARendererThatBecomesVisibleHasItsSceneNodeRefreshed)
{
    UseBones();
    renderer->SetUpdateWhenOffscreen(true);
    // The renderer gets its place in the scene only when pending registrations are processed;
    // before that its handle could still be -1.
    Renderer::ProcessPendingRegistrations();
    RendererScene* scene = GetRendererScene();
    ASSERT_NE(scene, nullptr);
    const int handle = renderer->GetSceneHandle();
    ASSERT_NE(handle, -1);
    scene->UpdateDirtyBounds();
    EXPECT_NEAR(scene->GetEntries()[handle].worldBounds.GetMax().x, 3.0f, 1e-4f);
    Bend();
    scene->UpdateDirtyBounds();
    // Still 3 after the bend: UpdateDirtyBounds looks only at entries marked dirty, and the moved
    // bone marked none. RendererBecameVisible below does the marking.
    EXPECT_NEAR(scene->GetEntries()[handle].worldBounds.GetMax().x, 3.0f, 1e-4f);
    renderer->RendererBecameVisible();
    scene->UpdateDirtyBounds();
    EXPECT_NEAR(scene->GetEntries()[handle].worldBounds.GetMax().x, 1.5f, 1e-4f);
    EXPECT_NEAR(scene->GetEntries()[handle].worldBounds.GetMax().y, 1.5f, 1e-4f);
    // The scene's own bounds lookup must agree with the entry, not just one of the two be
    // refreshed.
    EXPECT_NEAR(scene->GetBounds(handle).GetMax().y, 1.5f, 1e-4f);
    renderer->RendererBecameInvisible();
}

// Stored bone lists may disagree with the mesh: fewer bones than bind poses, or none that resolve.
TEST_F(SkinnedMeshRendererTest, BoneListsThatDoNotCoverTheBindPosesDeformNothing)
{
    VertexChannelBinding channels;
    for (const std::vector<int32_t>& list : {std::vector<int32_t>{bones[0]->GetInstanceID()},
                                             std::vector<int32_t>{123456789, 987654321}})
    {
        // The first list has one bone for two bind poses; the second has enough entries, but its
        // IDs belong to no object.
        renderer->SetBones(list);
        renderer->RendererBecameVisible();
        renderer->Render(0, channels);
        // The buffer is created even though the deformation fails, so the draw count can be read.
        ASSERT_NE(renderer->GetVBO(), nullptr);
        EXPECT_EQ(RendererVBO().draws, 0) << "a draw that needed deformation draws nothing";
        std::vector<SkinnedMeshRenderer*> processed;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &processed);
        EXPECT_TRUE(processed.empty());
        // Leaving view ends the round, so the next list meets a renderer that becomes visible anew
        // and again needs skinning before its first draw.
        renderer->RendererBecameInvisible();
    }
    // Later draws show what the buffer holds: the mesh as uploaded.
    renderer->Render(0, channels);
    // The renderer is out of view, so this draw asks for no deformation and goes through, with
    // vertex 3 still at its original x = 3.
    EXPECT_EQ(RendererVBO().draws, 1);
    EXPECT_TRUE(Near(RendererVBO().Position(3), Vector3f(3, 0, 0)));
}

TEST_F(SkinnedMeshRendererTest, FailuresReportTheirMessages)
{
    LogMessageCapture log;
    VertexChannelBinding channels;
    // Bind poses without one name hash each.
    mesh->GetBoneNameHashes() = {11};
    // One hash stands against two bind poses. The message comes although the test has set up no
    // animator.
    renderer->BindAnimator();
    EXPECT_EQ(log.CountContaining("Bones do not match bindpose."), 1u);
    // A bone index past the bind poses: neither deformed nor drawn.
    UseBones();
    // Two bind poses allow the indices 0 and 1, so 2 is the first one out of range.
    mesh->GetSkinForEditing()[3].boneIndex[0] = 2;
    // The weights were edited in place, so data cached from the old ones has to be dropped for the
    // bad index to be seen.
    mesh->ClearSkinCache();
    renderer->RendererBecameVisible();
    renderer->Render(0, channels);
    EXPECT_EQ(log.CountContaining("Bone influences do not match bones."), 1u);
    // Neither skin nor blend shapes: the message comes at each draw.
    Mesh* plain = skinnedtests::MakeArmMesh(false);
    made.push_back(plain->GetInstanceID());
    renderer->SetSharedMesh(plain->GetInstanceID());
    renderer->Render(0, channels);
    renderer->Render(0, channels);
    EXPECT_EQ(log.CountContaining("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."), 2u);
    // Blend shapes with texture coordinates in the deformed stream: reported, then deformed anyway.
    const Vector2f uvs[4] = {};
    plain->SetUV(0, uvs, 4);
    AddLiftChannel(*plain);
    // As above, the mesh is taken away and assigned again so that the renderer takes up the new
    // channel and texture coordinates.
    renderer->SetSharedMesh(0);
    renderer->SetSharedMesh(plain->GetInstanceID());
    renderer->Render(0, channels);
    EXPECT_EQ(log.CountContaining("Skinned mesh stream should contain only positions, normals and tangents. "
                                  "channelMask was b"),
              1u);
    // Weights: the channel count bounds the index; a weight below it grows the list.
    renderer->SetBlendShapeWeight(1, 1.0f);
    // With one channel, index 1 is the first to be refused. The refused weight isn't stored, as
    // the last check shows.
    EXPECT_EQ(log.CountContaining("Array index (1) is out of bounds (size="), 1u);
    renderer->SetBlendShapeWeight(0, 7.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 7.0f);
    // Reading beyond the stored list gives 0 instead of a message.
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
}

// Records what the renderer asks of the device's GPU skinning, as a device with transform-feedback
// skinning would receive it.
class RecordingGPUSkinningInfo final : public GPUSkinningInfo
{
public:
    // Plain storage: each setter keeps its value, so the test can read back what the renderer
    // asked for.
    int GetVertexCount() const override { return vertexCount; }
    uint32_t GetChannelMask() const override { return mask; }
    int GetStride() const override { return stride; }
    VBO* GetDestVBO() const override { return destination; }
    int GetBonesPerVertex() const override { return bones; }
    void SetVertexCount(int count) override { vertexCount = count; }
    void SetChannelMask(uint32_t value) override { mask = value; }
    void SetStride(int value) override { stride = value; }
    void SetDestVBO(VBO* vbo) override { destination = vbo; }
    void SetBonesPerVertex(int value) override { bones = value; }
    // Left empty because GPUSkinningDevice notes these requests itself and doesn't pass them on.
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void Skin(bool) override {}

    int vertexCount = 0, stride = 0, bones = 0;
    uint32_t mask = 0;
    // Points to the renderer's buffer and doesn't own it.
    VBO* destination = nullptr;
};

// Writes each skinning request as text into one list, so a test can check the order and the
// repetition of calls with a single comparison. No vertex is deformed here; positions can't be
// checked on this path.
class GPUSkinningDevice : public skinnedtests::SkinningDevice
{
public:
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return new RecordingGPUSkinningInfo(); }
    // The info was made with new in CreateGPUSkinningInfo, and the renderer hands it back through
    // this call.
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override { delete info; }
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool force) override
    {
        calls.push_back(force ? "source, forced" : "source");
    }
    void UpdateSkinBonePoses(GPUSkinningInfo*, int count, const Matrix4x4f*) override
    {
        calls.push_back("bones " + std::to_string(count));
    }
    void SkinOnGPU(GPUSkinningInfo* info, bool last) override
    {
        calls.push_back(last ? "skin, last" : "skin");
        skinned = static_cast<RecordingGPUSkinningInfo*>(info);
    }
    std::vector<std::string> calls;
    // The info of the latest GPU skin, not owned: it is valid only until the renderer gives it
    // back, so read it before the renderer switches to the CPU or is destroyed.
    RecordingGPUSkinningInfo* skinned = nullptr;
};

TEST_F(SkinnedMeshRendererTest, BonesAloneSkinOnTheGPUWhereTheDeviceAndThePlayerAllowIt)
{
    GPUSkinningDevice device;
    GfxDevice* previous = GetGfxDevice();
    // Replaces the fixture's device for this test; it has to be in place before the new renderer
    // creates any buffer.
    SetGfxDevice(&device);
    Object* settings = CreateManagerFromCode(kPlayerSettingsClassID);
    // The player's half of the condition; the device's half is that it can create a
    // GPUSkinningInfo.
    static_cast<PlayerSettings*>(settings)->gpuSkinning = true;
    SetManagerInContext(ManagerContext::kPlayerSettings, settings);
    {
        // The channel is present but its weight is still 0, which must not keep the renderer from
        // the GPU.
        AddLiftChannel(*mesh);
        // A list of its own inside this block, so the GPU renderer is destroyed while the local
        // device and the settings still exist.
        meshrenderertests::MadeObjects local;
        GameObject& body = local.Make({"Transform", "SkinnedMeshRenderer"});
        auto* gpuRenderer = static_cast<SkinnedMeshRenderer*>(body.QueryComponentExactClass(kSkinnedMeshRendererClassID));
        gpuRenderer->SetSharedMesh(mesh->GetInstanceID());
        gpuRenderer->SetBones({bones[0]->GetInstanceID(), bones[1]->GetInstanceID()});
        gpuRenderer->RendererBecameVisible();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        // The first update uploads the source vertices, then the two bone matrices, then skins.
        // The second sends only bones and skin, as the source hasn't changed. Being alone in the
        // pass, the renderer is also the last each time. The fixture's renderer never became
        // visible and adds no calls.
        EXPECT_EQ(device.calls, (std::vector<std::string>{"source, forced", "bones 2", "skin, last", "bones 2",
                                                          "skin, last"}));
        ASSERT_NE(device.skinned, nullptr);
        EXPECT_EQ(device.skinned->vertexCount, 4);
        // The GPU writes straight into the buffer that the renderer draws from, without a copy in
        // between.
        EXPECT_EQ(device.skinned->destination, gpuRenderer->GetVBO());
        EXPECT_EQ(gpuRenderer->GetVBO()->GetVertexStreamMode(0), kStreamModeStatic);
        // The static buffer is handed to the stream-output hook once, when made; each GPU skin counts.
        EXPECT_EQ(static_cast<skinnedtests::MappableVBO*>(gpuRenderer->GetVBO())->streamOutputUses, 1);
        // Two updates with one renderer each make 2.
        EXPECT_EQ(device.GetFrameStats().counters.gpuSkinnedMeshes, 2);
        // An active blend shape sends the renderer back to the CPU, into a dynamic buffer.
        device.calls.clear();
        gpuRenderer->SetBlendShapeWeight(0, 50.0f);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        EXPECT_TRUE(device.calls.empty());
        EXPECT_EQ(gpuRenderer->GetVBO()->GetVertexStreamMode(0), kStreamModeDynamic);
        // A count of 0 after the earlier 1 shows that the CPU path has a new buffer, not the
        // static one with its mode changed.
        EXPECT_EQ(static_cast<skinnedtests::MappableVBO*>(gpuRenderer->GetVBO())->streamOutputUses, 0);
        EXPECT_EQ(device.GetFrameStats().counters.gpuSkinnedMeshes, 2);
    }
    // The context lets go of the settings before they are destroyed, so it never points to a dead
    // object.
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    // The local device ends with this test body, while the fixture's objects are released later
    // and need their own device back.
    SetGfxDevice(previous);
}
}  // namespace
