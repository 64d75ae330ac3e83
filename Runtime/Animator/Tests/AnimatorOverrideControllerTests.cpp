// The override controller: its stored form (resource-image pairs included), the played and the
// linked clips, following changes of the controller it overrides, an animator playing the
// replaced clip, and damaged or circular data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/Tests/AnnouncingSource.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "TestSupport/TempDirectory.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace
{
// Takes the list by value, so the caller's copy keeps its order. Expected hashes go through here
// because TransformPaths() sorts too, which keeps the comparison independent of the order in which
// a binding set lists its paths.
std::vector<uint32_t> Sorted(std::vector<uint32_t> hashes)
{
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

// Each clip gets a path of its own, so the hash of that path in a binding set shows which clip
// went into it.
ClipDesc PathClip(const std::string& name, const std::string& path, float toY = 1)
{
    return AnimatorScene::ArmClip(name, path, toY);
}

// A source controller of two states playing clips A and B, spare clips C and D, and an override.
class OverrideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classes have to be registered before the NewObject calls below can make anything of
        // them.
        StartAnimatorTestsOnce();
        // Clip A animates "PathA", B "PathB" and so on. The index in m_Clips is the number that
        // Id() takes.
        for (const char* name : {"A", "B", "C", "D"})
            m_Clips.push_back(&NewAnimatorClip(PathClip(name, std::string("Path") + name)));
        ControllerDesc controller;
        // ClipMotion(n) indexes the pool handed to NewController below, so First plays A and
        // Second plays B. C and D stay out of the pool and can come in only through an override
        // pair.
        controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"First", {ClipMotion(0)}},
                                                               StateDesc{"Second", {ClipMotion(1)}}}}};
        controller.layers = {LayerDesc{}};
        m_Source = &NewController(controller, {Id(0), Id(1)});
        m_Override = &NewObject<AnimatorOverrideController>();
        m_Override->SetSourceController(m_Source->GetInstanceID());
    }
    // Users go before what they use: a test's extra objects, the override, its source, then the
    // clips.
    void TearDown() override
    {
        for (Object* object : m_Doomed)
            DestroySingleObject(object);
        // The lookup by instance ID leaves out an object that the test has already destroyed. That
        // works without touching the dead pointer only after Awake() has stored the ID; before
        // that, m_OverrideID() still reads it through m_Override.
        if (Object::IDToPointer(m_OverrideID()) != nullptr)
            DestroySingleObject(m_Override);
        if (Object::IDToPointer(m_SourceID()) != nullptr)
            DestroySingleObject(m_Source);
        // SetUp calls Id() after all four clips exist, so this list is complete even if a test
        // never asks for an ID itself.
        for (int32_t id : m_ClipIDs)
            if (Object* clip = Object::IDToPointer(id))
                DestroySingleObject(clip);
    }
    // The first call records the IDs of all clips made so far and later calls only look them up,
    // so an ID stays available after its clip is gone.
    int32_t Id(size_t clip)
    {
        if (m_ClipIDs.size() < m_Clips.size())
            for (size_t i = m_ClipIDs.size(); i < m_Clips.size(); ++i)
                m_ClipIDs.push_back(m_Clips[i]->GetInstanceID());
        return m_ClipIDs[clip];
    }
    int32_t m_OverrideID() const { return m_OverrideInstanceID != 0 ? m_OverrideInstanceID : m_Override->GetInstanceID(); }
    int32_t m_SourceID() const { return m_SourceInstanceID != 0 ? m_SourceInstanceID : m_Source->GetInstanceID(); }
    // The pairs are set before the awakening, as they would be after a load. The two IDs are
    // stored here so that TearDown can work without the pointers.
    void Awake(const std::vector<AnimationClipOverride>& pairs)
    {
        m_Override->SetClips(pairs);
        m_Override->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_OverrideInstanceID = m_Override->GetInstanceID();
        m_SourceInstanceID = m_Source->GetInstanceID();
    }
    // Asking for the bindings also builds the set if there is none, so a call to this helper
    // changes the state of the override as well as reading it. A null set gives an empty list.
    std::vector<uint32_t> TransformPaths()
    {
        const ControllerBindingSet* set = m_Override->GetAnimationSetBindings();
        std::vector<uint32_t> paths;
        for (uint64_t i = 0; set != nullptr && i < set->m_TransformBindingCount; ++i)
            paths.push_back(set->m_TransformBindings[i].m_PathHash);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::vector<AnimationClip*> m_Clips;
    std::vector<int32_t> m_ClipIDs;
    // Objects a test creates beyond the fixture's own; TearDown destroys them first, since they
    // may refer to the override.
    std::vector<Object*> m_Doomed;
    AnimatorController* m_Source = nullptr;
    AnimatorOverrideController* m_Override = nullptr;
    // Zero until Awake() has run, which m_OverrideID() takes as a sign to ask the object itself.
    // The same holds for the source's ID below.
    int32_t m_OverrideInstanceID = 0;
    int32_t m_SourceInstanceID = 0;
};

TEST_F(OverrideTest, PairsReplaceClipsFirstPairFirstAndEmptyOverridesPlayTheOriginal)
{
    // A is paired with nothing first, so the later pair A to D is passed over and A plays itself.
    // B takes C from its first pair, not D from its second. The pair for D has no effect, because
    // the source does not play D. The result is {A, C}.
    Awake({{Id(0), 0}, {Id(1), Id(2)}, {Id(1), Id(3)}, {Id(3), Id(2)}, {Id(0), Id(3)}});
    EXPECT_EQ(m_Override->GetAnimationClips(), (std::vector<int32_t>{Id(0), Id(2)}));
    EXPECT_EQ(m_Override->GetDependencyClips(), (std::vector<int32_t>{0, Id(2)}))
        << "an empty override is linked as 0, so its original is not";
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathC")}));
    // Linked: the override clip, not the original that plays in place of the empty one.
    const int32_t linkedBefore = m_Clips[0]->GetUserList().GetSize();
    // Linking a second time must not add another entry to A's user list, and the override's own
    // list holds C alone: the 0 standing for A's empty override makes no link.
    m_Override->UpdateClipDependencies();
    EXPECT_EQ(m_Clips[0]->GetUserList().GetSize(), linkedBefore);
    EXPECT_EQ(m_Override->GetDependencyList().GetSize(), 1);
    // The asset and the state names are the source's own; an override changes clips, not states.
    EXPECT_EQ(m_Override->GetAsset(), m_Source->GetAsset());
    EXPECT_EQ(m_Override->StringFromID(CRC32("First")), m_Source->StringFromID(CRC32("First")));
}

TEST_F(OverrideTest, APairNamingAnObjectThatIsNoClipPlaysTheOriginal)
{
    // The first pair names a live object of another class, the second an ID given to nothing in
    // this test. Both must fall back to the original as an empty override does.
    Awake({{Id(1), m_Source->GetInstanceID()}, {Id(0), 123456}});
    EXPECT_EQ(m_Override->GetAnimationClips(), (std::vector<int32_t>{Id(0), Id(1)}));
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathB")}));
}

TEST_F(OverrideTest, AChangeOfTheSourceOrOfALinkedClipFreesTheSetAndTheNextQueryRebuildsIt)
{
    Awake({});
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathB")}));
    // Storing new pairs leaves the built set alone, so the paths still show B although the pair
    // now says C.
    m_Override->SetClips({{Id(1), Id(2)}});
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathB")})) << "kept until something changes";
    // The source's notice frees the set, and the query on the next line rebuilds it with the pair
    // B to C.
    m_Source->OnClipChanged();
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathC")}));

    // The set in use was built with C while the stored pair already says D. The message therefore
    // has to come from C, the clip being replaced, and the rebuild then picks up D.
    m_Override->SetClips({{Id(1), Id(3)}});
    m_Clips[2]->NotifyUsers(kOnDidModifyMotion);  // C is linked: the override heard it
    EXPECT_EQ(TransformPaths(), Sorted({CRC32("PathA"), CRC32("PathD")}));
}

TEST_F(OverrideTest, WithoutASourceThereIsNoSetAndBuildingItDropsThePairs)
{
    // The source is cleared before Awake(), so the override awakens with a pair but nothing to
    // apply it to.
    m_Override->SetSourceController(0);
    Awake({{Id(0), Id(2)}});
    EXPECT_EQ(m_Override->GetAsset(), nullptr);
    EXPECT_TRUE(m_Override->GetAnimationClips().empty());
    EXPECT_EQ(m_Override->GetAnimationSetBindings(), nullptr);
    // The pair is gone by now, so giving the override a source later would not bring it back; the
    // pairs would have to be set again.
    EXPECT_TRUE(m_Override->GetClips().empty());
}

TEST_F(OverrideTest, OverridesThatLeadBackToThemselvesAnswerNothingInsteadOfRecursing)
{
    auto& other = NewObject<AnimatorOverrideController>();
    m_Doomed.push_back(&other);
    // The other override awakens while the chain still ends at a real controller. The next
    // SetSourceController closes the ring, so each of the two then has the other as its source.
    other.SetSourceController(m_Override->GetInstanceID());
    other.AwakeFromLoad(kDefaultAwakeFromLoad);
    m_Override->SetSourceController(other.GetInstanceID());
    Awake({{Id(0), Id(2)}});
    EXPECT_EQ(m_Override->GetAsset(), nullptr);
    EXPECT_TRUE(other.GetAnimationClips().empty());
    m_Override->ReleaseBindingSet();  // tells `other`, which tells this one back: once each
    // The shortest ring, an override that is its own source, must end just as the ring of two
    // does.
    m_Override->SetSourceController(m_Override->GetInstanceID());
    EXPECT_EQ(m_Override->GetAnimationSetBindings(), nullptr);
}

TEST_F(OverrideTest, TheStoredFormRoundTripsAndDescribesItsPairs)
{
    // One filled and one empty override, so the round trip also shows that a 0 is stored as a pair
    // and not skipped.
    Awake({{Id(0), Id(2)}, {Id(1), 0}});
    m_Override->SetName("Override");
    const std::vector<uint8_t> bytes = WriteToBytes(*m_Override);
    auto& copy = NewObject<AnimatorOverrideController>();
    m_Doomed.push_back(&copy);
    ASSERT_TRUE(ReadFromBytes(copy, bytes));
    EXPECT_STREQ(copy.GetName(), "Override");
    EXPECT_EQ(copy.GetSourceController(), m_Source->GetInstanceID());
    ASSERT_EQ(copy.GetClips().size(), 2u);
    EXPECT_EQ(copy.GetClips()[0].m_OriginalClip, Id(0));
    EXPECT_EQ(copy.GetClips()[0].m_OverrideClip, Id(2));
    EXPECT_EQ(copy.GetClips()[1].m_OverrideClip, 0);
    // Writing the copy again must give the same bytes, which catches a field that is read but lost
    // or moved, beyond those compared above.
    EXPECT_EQ(WriteToBytes(copy), bytes);

    TypeTree tree;
    GenerateTypeTree(*m_Override, tree, 0, sizeof(AnimatorOverrideController));
    ASSERT_NE(FindTypeTreeByPath(tree, "m_Controller"), nullptr);
    // The reference names neither concrete class; these tests use both a plain controller and
    // another override as a source.
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Controller")->m_Type, "PPtr<RuntimeAnimatorController>");
    const TypeTree* pair = FindTypeTreeByPath(tree, "m_Clips.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "AnimationClipOverride");
    // The order of the children is the order of the stored bytes: the original clip first, then
    // its replacement.
    ASSERT_EQ(pair->m_Children.size(), 2u);
    EXPECT_EQ(pair->m_Children[0]->m_Name, "m_OriginalClip");
    EXPECT_EQ(pair->m_Children[1]->m_Name, "m_OverrideClip");
    EXPECT_EQ(pair->m_Children[1]->m_Type, "PPtr<AnimationClip>");
}

TEST_F(OverrideTest, PairsAnnouncedInTheResourceImageAreCopiedOut)
{
    // Without pairs the stream ends in a count of 0, with no inline pairs to cut out before the
    // count is replaced.
    Awake({});
    m_Override->SetName("Img");
    std::vector<uint8_t> stream = WriteToBytes(*m_Override);
    // Name (length and "Img" padded), m_Controller (file and path ID), then the pair count.
    const size_t countAt = 4 + 4 + 8;
    // Two pairs, starting 16 bytes into the image.
    const int32_t pair[2] = {2, 16};
    // The count sits at byte 16. Four bytes are added behind it, so the count and the offset
    // together fill bytes 16 to 23.
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(countAt) + 4, 4, 0);
    std::memcpy(&stream[countAt], pair, sizeof(pair));
    // Filler in front of the pairs: a reader that ignored the offset would get 0xABABABAB as its
    // first ID.
    std::vector<uint8_t> image(16, 0xAB);
    // Each reference takes 8 bytes, the ID and a zero, so a pair takes 16. The two pairs A to C
    // and B to D fill bytes 16 to 47.
    for (int32_t id : {Id(0), 0, Id(2), 0, Id(1), 0, Id(3), 0})
    {
        image.resize(image.size() + 4);
        std::memcpy(&image[image.size() - 4], &id, 4);
    }
    testsupport::TempDirectory folder;
    const std::string path = folder.File("level0.res");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, image.data(), image.size()));
    ResourceImage resources(path, false);
    auto& copy = NewObject<AnimatorOverrideController>();
    m_Doomed.push_back(&copy);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags);
    animationtests::AnnouncingSource source(stream, transfer.GetCachedReader(), countAt);
    transfer.GetCachedReader().Init(source, 0, stream.size());
    transfer.GetCachedReader().SetResourceImage(kResourceImage, &resources);
    copy.TransferRead(transfer);
    // The reader must have left the image again, or whatever follows the pairs would be read from
    // there instead of from the stream.
    EXPECT_FALSE(transfer.GetCachedReader().HasActiveResourceImage());
    transfer.GetCachedReader().End();
    // Shows that the announced path was really taken, so the pairs below did not come from
    // somewhere else.
    ASSERT_TRUE(source.WasAnnounced());
    ASSERT_EQ(copy.GetClips().size(), 2u);
    EXPECT_EQ(copy.GetClips()[0].m_OriginalClip, Id(0));
    EXPECT_EQ(copy.GetClips()[0].m_OverrideClip, Id(2));
    EXPECT_EQ(copy.GetClips()[1].m_OverrideClip, Id(3));
}

TEST_F(OverrideTest, ACountBeyondTheRemainingBytesReadsNoPairs)
{
    Awake({{Id(0), Id(2)}});
    std::vector<uint8_t> bytes = WriteToBytes(*m_Override);
    // At 16 bytes a pair this count asks for 1,600,000 bytes, while the stream holds a single pair
    // behind it.
    const int32_t huge = 100000;
    std::memcpy(&bytes[4 + 0 + 8], &huge, 4);  // no name: the count follows m_Controller
    auto& copy = NewObject<AnimatorOverrideController>();
    m_Doomed.push_back(&copy);
    ReadFromBytes(copy, bytes);
    EXPECT_TRUE(copy.GetClips().empty());
}

TEST(OverrideAnimatorTest, AnAnimatorPlayingTheOverridePlaysTheReplacementClip)
{
    ControllerDesc controller;
    controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Raise", {ClipMotion(0)}}}}};
    controller.layers = {LayerDesc{}};
    // Both clips are in the pool, but the only state plays clip 0, so "Lower" can be seen only
    // through the override.
    AnimatorScene scene(controller, {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2),
                                     AnimatorScene::ArmClip("Lower", "Body/ArmL", -4)});
    auto& override = NewObject<AnimatorOverrideController>();
    override.SetSourceController(scene.Controller().GetInstanceID());
    override.SetClips({{scene.Clip(0).GetInstanceID(), scene.Clip(1).GetInstanceID()}});
    override.AwakeFromLoad(kDefaultAwakeFromLoad);
    // "Raise" takes y from 0 to 2 in one second, so half a second gives 1.
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, 1.0f) << "the source's own clip";

    scene.GetAnimator().SetControllerID(override.GetInstanceID());
    // The new controller ID takes hold through a fresh awakening, after which the state starts at
    // time 0: half of -4 is -2.
    scene.GetAnimator().AwakeFromLoad(kDefaultAwakeFromLoad);
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, -2.0f) << "the replacement, half way";

    // The source changes: the override lets its set go and the animator rebinds to the new one,
    // starting its state again.
    scene.Controller().OnClipChanged();
    // A quarter second into -4 is -1. Had the state run on from half a second, y would be -3 here.
    scene.Step(0.25f);
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, -1.0f);
    // The scene does not own the override, so the test destroys it, and does so while the animator
    // still names it as its controller.
    DestroySingleObject(&override);
    scene.Step(0.25f);  // nothing to play, nothing touched
}
}  // namespace
