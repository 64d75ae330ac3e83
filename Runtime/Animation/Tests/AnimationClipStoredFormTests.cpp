// The stored form of clips through the engine's own writer and reader: plain and compressed
// rotation curves, the packed vectors, the muscle clip and damaged streams.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animationtests;
using namespace stridon;

namespace storedformtests
{
// Writes with transfer flags 0, the same value Read passes, so both sides agree on the layout. A
// failed write marks the test as failed but does not stop it; whatever bytes were produced are
// still returned.
std::vector<uint8_t> Write(AnimationClip& clip)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteObjectToVector(clip, bytes, 0));
    return bytes;
}

// The reader's own result is dropped here. A test that expects a refusal therefore looks at the
// log and at the lists of the returned clip. Returning `into` lets a caller chain straight onto
// the freshly read clip.
AnimationClip& Read(AnimationTest& test, const std::vector<uint8_t>& bytes, AnimationClip& into)
{
    (void)test;
    ReadObjectFromVector(into, bytes, 0);
    return into;
}

// Builds unit quaternions around y, one per time, with `angle` growing by 0.3 per key. Three times
// give y = sin(0), sin(0.3), sin(0.6) and w as the matching cosines. The angle follows the key's
// index, not its time.
QuaternionCurve Turning(const char* path, std::initializer_list<float> times)
{
    QuaternionCurve record;
    record.path = path;
    float angle = 0.0f;
    for (float time : times)
    {
        AnimationCurveQuat::KeyframeType key(time, Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
        // In-slope and out-slope are the same on purpose for the compressed form, which then
        // stores one set of slopes. The numbers are not the derivative of the values, so a slope
        // that was recomputed instead of read back would show.
        key.inSlope = key.outSlope = Quaternionf(0, 0.5f, 0, -0.25f);
        record.curve.AddKey(key);
        angle += 0.3f;
    }
    return record;
}

// Offset of the byte "m_Compressed" in a stream whose name is `name`.
size_t CompressedFlagOffset(const std::string& name) { return 4 + ((name.size() + 3) & ~size_t(3)) + 4; }

// Adds nothing to the base fixture; it gives these tests a suite name of their own, while NewClip
// and m_Root come from AnimationTest.
class StoredFormTest : public AnimationTest
{
};

// Walks a stream as its type tree describes it, as readers of type-tree files and the scene
// compiler do: arrays are a count then the elements, leaves their byte size, then alignment where
// flagged. False, with the field's path, where the two disagree.
bool WalkTypeTree(const TypeTree& node, const std::vector<uint8_t>& bytes, size_t& position, const std::string& path,
                  std::string& failure)
{
    // The path grows by one name per level. The innermost node that disagrees writes it to
    // `failure`, and the callers above just return false, so the deepest path survives.
    const std::string here = path + "." + node.m_Name;
    if (node.m_IsArray)
    {
        // An array node must have exactly two children, of which the second describes an element.
        // The count is read by hand here, so the first child is not walked. The bounds test comes
        // before the copy, because a stream may end inside the count.
        int32_t count = 0;
        if (node.m_Children.size() != 2 || position + 4 > bytes.size())
        {
            failure = here;
            return false;
        }
        std::memcpy(&count, bytes.data() + position, 4);
        position += 4;
        // Elements share one description but move the same `position`, so elements of varying
        // size, such as strings, work. A negative count walks no elements; a count that is too
        // large fails at the first leaf past the end.
        for (int32_t i = 0; i < count; ++i)
            if (!WalkTypeTree(*node.m_Children[1], bytes, position, here, failure))
                return false;
    }
    else if (node.m_Children.empty())
    {
        // A leaf without a positive size cannot be stepped over, so it counts as a disagreement
        // rather than as zero bytes.
        if (node.m_ByteSize <= 0 || position + static_cast<size_t>(node.m_ByteSize) > bytes.size())
        {
            failure = here;
            return false;
        }
        position += static_cast<size_t>(node.m_ByteSize);
    }
    else
    {
        // Children lie in the stream in tree order, so a mistake in one child shifts whatever
        // follows it.
        for (const TypeTree* child : node.m_Children)
            if (!WalkTypeTree(*child, bytes, position, here, failure))
                return false;
    }
    // Alignment comes after the node's whole content: position 13 becomes 16, while 16 stays. The
    // result is capped at the stream's end, so a final field without padding bytes leaves
    // `position` at bytes.size(), not past it.
    if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
        position = std::min(bytes.size(), (position + 3) & ~size_t(3));
    return true;
}

// The muscle clip alone, through the object writers.
struct MuscleClipStream
{
    ClipMuscleConstant clip;
    // Arrays of `clip` can be allocated from here, in blocks of 4096 bytes, so this object has to
    // live as long as the clip is used.
    stridon::memory::ChainedAllocator allocator{4096};
    // TransferRead returns nothing, so the result of ReadMuscleClip is kept here for the test to
    // check beside the result of ReadObjectFromVector. It stays true on an object that is just
    // written.
    bool ok = true;
    void TransferWrite(BinaryWriteTransfer& transfer) { WriteMuscleClip(clip, transfer); }
    void TransferRead(BinaryReadTransfer& transfer) { ok = ReadMuscleClip(clip, transfer, allocator); }
};
}  // namespace storedformtests

using namespace storedformtests;

// One clip carrying four kinds of curve and an event goes through the stream twice, first plain
// and then compressed. Just the rotation values and slopes get a tolerance; positions, names and
// references must match exactly in both runs.
TEST_F(StoredFormTest, PlainAndCompressedClipsReadBackWithinTheQuantisation)
{
    for (bool compressed : {false, true})
    {
        AnimationClip& clip = NewClip("stored");
        clip.SetCompressed(compressed);
        clip.GetRotationCurves().push_back(Turning("Arm", {0.0f, 0.5f, 1.0f}));
        Vector3Curve position;
        position.path = "Arm/Hand";
        position.curve = LinearVectorCurve(0.0f, Vector3f(1, 2, 3), 2.0f, Vector3f(4, 5, 6));
        clip.GetPositionCurves().push_back(position);
        FloatCurve field;
        field.path = "";
        field.attribute = "m_Enabled";
        field.classID = 8;
        field.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 1.0f);
        clip.GetFloatCurves().push_back(field);
        PPtrCurve sprites;
        sprites.attribute = "m_Sprite";
        sprites.classID = 212;
        sprites.curve = {{0.25f, PPtr<Object>(m_Root)}};
        clip.GetPPtrCurves().push_back(sprites);
        AnimationEvent event;
        event.time = 0.75f;
        event.functionName = "Step";
        event.data = "left";
        clip.AddEvent(event);
        clip.SetSampleRate(30.0f);
        clip.SetWrapMode(kWrapLoop);

        AnimationClip& copy = Read(*this, Write(clip), NewClip("copy"));
        // The target was created as "copy", so finding "stored" shows that the name came from the
        // stream.
        EXPECT_EQ(std::string(copy.GetName()), "stored");
        ASSERT_EQ(copy.GetRotationCurves().size(), 1u) << compressed;
        const AnimationCurveQuat& rotation = copy.GetRotationCurves()[0].curve;
        ASSERT_EQ(rotation.GetKeyCount(), 3);
        // A tolerance of 0 makes EXPECT_NEAR demand the exact value in the plain run. When packed,
        // the coarsest component has 9 bits over -1 to 1, a step of 2/511 = 0.0039, which lies
        // just inside 0.004.
        const float tolerance = compressed ? 0.004f : 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const auto& original = clip.GetRotationCurves()[0].curve.GetKey(i);
            // Times are held to float equality even when compressed. That works because 0, 0.5 and
            // 1 are whole hundredths, stored as the steps 0, 50 and 50; a time between two
            // hundredths could not pass this check.
            EXPECT_FLOAT_EQ(rotation.GetKey(i).time, original.time);
            EXPECT_NEAR(rotation.GetKey(i).value.y, original.value.y, tolerance);
            EXPECT_NEAR(rotation.GetKey(i).value.w, original.value.w, tolerance);
            // In the compressed run this out-slope is rebuilt from the stored in-slope, since the
            // two were equal when written. Slopes also get a wider tolerance than values.
            EXPECT_NEAR(rotation.GetKey(i).outSlope.w, original.outSlope.w, compressed ? 0.02f : 0.0f);
        }
        EXPECT_EQ(copy.GetRotationCurves()[0].path, "Arm");
        ASSERT_EQ(copy.GetPositionCurves().size(), 1u);
        EXPECT_EQ(copy.GetPositionCurves()[0].curve.GetKey(1).value.z, 6.0f);
        ASSERT_EQ(copy.GetFloatCurves().size(), 1u);
        EXPECT_EQ(copy.GetFloatCurves()[0].attribute, "m_Enabled");
        EXPECT_EQ(copy.GetFloatCurves()[0].classID, 8);
        ASSERT_EQ(copy.GetPPtrCurves().size(), 1u);
        // An object reference is compared by instance ID, which is what identifies m_Root after
        // the trip through the bytes.
        EXPECT_EQ(copy.GetPPtrCurves()[0].curve[0].value.GetInstanceID(), m_Root->GetInstanceID());
        ASSERT_EQ(copy.GetEvents().size(), 1u);
        EXPECT_EQ(copy.GetEvents()[0].data, "left");
        EXPECT_EQ(copy.GetSampleRate(), 30.0f);
        EXPECT_EQ(copy.GetWrapMode(), kWrapLoop);
    }
}

// Fills the curve lists before the tree is generated and the clip is written, so that arrays have
// elements and the walk reaches the element descriptions. An empty list would test little more
// than its count.
TEST_F(StoredFormTest, TheTypeTreeDescribesTheStreamOfAClipWithEveryKindOfCurve)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        AnimationClip& clip = NewClip("described");
        clip.SetCompressed(compressed);
        clip.GetRotationCurves().push_back(Turning("Arm", {0.0f, 0.5f, 1.0f}));
        Vector3Curve position;
        position.path = "Arm/Hand";
        position.curve = LinearVectorCurve(0.0f, Vector3f(1, 2, 3), 2.0f, Vector3f(4, 5, 6));
        clip.GetPositionCurves().push_back(position);
        clip.GetScaleCurves().push_back(position);
        FloatCurve field;
        field.attribute = "m_Enabled";
        field.classID = 8;
        field.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 1.0f);
        clip.GetFloatCurves().push_back(field);
        PPtrCurve sprites;
        sprites.attribute = "m_Sprite";
        sprites.classID = 212;
        // The second key holds a null reference, which must take the same room in the stream as a
        // real one for the walk to stay in step.
        sprites.curve = {{0.25f, PPtr<Object>(m_Root)}, {0.5f, PPtr<Object>()}};
        clip.GetPPtrCurves().push_back(sprites);
        AnimationEvent event;
        event.functionName = "Step";
        event.data = "left";
        clip.AddEvent(event);
        TypeTree tree;
        // Tree and stream have to be made with the same transfer flags, here none, or they would
        // describe different layouts.
        GenerateTypeTree(clip, tree, kNoTransferInstructionFlags, 0);
        const std::vector<uint8_t> bytes = Write(clip);
        size_t walked = 0;
        std::string failure;
        EXPECT_TRUE(WalkTypeTree(tree, bytes, walked, "", failure)) << failure;
        // The walk succeeds as soon as the tree is used up, so this catches trailing bytes that
        // the tree does not describe.
        EXPECT_EQ(walked, bytes.size());
    }
}

TEST_F(StoredFormTest, OnlyTheListTheFlagNamesIsRead)
{
    // A plain stream with its flag turned on: field 5 holds curves, field 6 none.
    AnimationClip& clip = NewClip("flagged");
    clip.GetRotationCurves().push_back(Turning("Arm", {0.0f, 1.0f}));
    std::vector<uint8_t> plain = Write(clip);
    // For "flagged", 7 characters, the offset is 4 for the length, 8 for the padded name and 4
    // more: byte 16. Changing that single byte leaves both curve lists in the stream as they were
    // written.
    plain[CompressedFlagOffset("flagged")] = 1;
    EXPECT_TRUE(Read(*this, plain, NewClip("a")).GetRotationCurves().empty()) << "field 5 ignored";

    // A compressed stream with its flag turned off: field 6 holds curves, field 5 none.
    clip.SetCompressed(true);
    // The same clip is written again after SetCompressed, so its curves now go to the packed list
    // and the plain one stays empty.
    std::vector<uint8_t> packed = Write(clip);
    packed[CompressedFlagOffset("flagged")] = 0;
    EXPECT_TRUE(Read(*this, packed, NewClip("b")).GetRotationCurves().empty()) << "field 6 ignored";
}

TEST_F(StoredFormTest, CompressionTestVectors)
{
    PackedQuatVector identity;
    // Both values mean the same rotation but differ in sign. The sign has to survive packing,
    // which the check of unpacked[1] confirms.
    const Quaternionf values[] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, -1)};
    identity.PackQuats(values, 2);
    // Two quaternions take 8 bytes, so one packs into a single 32-bit word: 3 + 9 + 10 + 10 bits.
    ASSERT_EQ(identity.m_Data.size(), 8u);
    uint32_t first = 0;
    std::memcpy(&first, identity.m_Data.data(), 4);
    // The low bits name the component that is left out, here index 3, w. It is rebuilt from the
    // unit length of the other three.
    EXPECT_EQ(first & 7u, 3u);
    // Zero is the middle of -1 to 1, and 0.5 * 511 = 255.5 is stored as 255. It comes back as 255
    // / 511 * 2 - 1 = -0.00196, so even a zero is not exact after packing. The two 10-bit fields
    // do the same with 511 of 1023, giving about -0.00098.
    EXPECT_EQ((first >> 3) & 511u, 255u);
    EXPECT_EQ((first >> 12) & 1023u, 511u);
    EXPECT_EQ((first >> 22) & 1023u, 511u);
    std::vector<Quaternionf> unpacked;
    ASSERT_TRUE(identity.UnpackQuats(unpacked));
    EXPECT_NEAR(unpacked[0].x, -0.00196f, 1e-5f);
    // w is the square root of 1 - 0.00196² - 2 * 0.00098², which is 0.999997.
    EXPECT_NEAR(unpacked[0].w, 0.999997f, 1e-5f);
    EXPECT_NEAR(unpacked[1].w, -0.999997f, 1e-5f);

    CompressedAnimationCurve curve;
    // False is no failure here: for this curve, which starts at 0, the packed times and slopes are
    // still filled in and checked below.
    EXPECT_FALSE(curve.CompressQuatCurve("x", Turning("x", {0.0f, 0.5f, 1.0f}).curve));
    std::vector<uint32_t> steps;
    ASSERT_TRUE(curve.m_Times.UnpackInts(steps));
    // Times are stored as gaps to the previous key in hundredths of a second: 0, then 0.5 s and
    // 0.5 s.
    EXPECT_EQ(steps, (std::vector<uint32_t>{0, 50, 50}));
    // The largest gap sets the width: 50 lies between 32 and 63, so 6 bits are needed.
    EXPECT_EQ(curve.m_Times.m_BitSize, 6);
    // Three keys of four components make 12 numbers; storing both sides would make 24.
    EXPECT_EQ(curve.m_Slopes.m_NumItems, 12u) << "equal slopes store in-slopes only";

    // Keys before 0 come back from 0, with one message per write however many curves start there.
    AnimationClip& clip = NewClip("early");
    clip.SetCompressed(true);
    clip.GetRotationCurves().push_back(Turning("a", {-1.0f, 0.0f, 1.0f}));
    clip.GetRotationCurves().push_back(Turning("b", {-2.0f, 0.0f}));
    // The capture has to exist before Write runs, because the message is logged while writing.
    LogMessageCapture log;
    AnimationClip& copy = Read(*this, Write(clip), NewClip("copy"));
    EXPECT_EQ(log.CountContaining("contains negative time keys"), 1u);
    const AnimationCurveQuat& a = copy.GetRotationCurves()[0].curve;
    // The first key is moved to 0 and the gaps are kept, so keys at -1, 0 and 1 come back at 0, 1
    // and 2: the whole curve plays a second later.
    EXPECT_FLOAT_EQ(a.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(a.GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(a.GetKey(2).time, 2.0f);
}

TEST_F(StoredFormTest, AClipWithoutMuscleClipWritesTheDefaultOneAndLongIndexArraysAreCut)
{
    AnimationClip& clip = NewClip("animator");
    clip.SetAnimationType(2);
    AnimationClip& copy = Read(*this, Write(clip), NewClip("copy"));
    EXPECT_EQ(copy.GetLength(), 1.0f) << "the default muscle clip stops at 1";

    // The muscle clip alone: 134 index entries of -1, then 6 more entries spliced in.
    MuscleClipStream stream;
    std::vector<uint8_t> bytes;
    // Set to true here and to false on the object that reads, so a true afterwards can only come
    // from the stream.
    stream.clip.m_LoopTime = true;
    ASSERT_TRUE(WriteObjectToVector(stream, bytes, 0));
    // An int32 of -1 is four 0xFF bytes, so 135 words of 0xFF with the first replaced by the count
    // 134 look exactly like the stored array. Searching for them avoids fixing its offset in the
    // test.
    std::vector<uint8_t> pattern(4 * 135, 0xFF);
    const int32_t capacity = 134;
    std::memcpy(pattern.data(), &capacity, 4);
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    const int32_t longer = 140;
    // The count is raised first, while `at` is valid; the insert below may move the buffer. The
    // six new entries go right behind the old ones and hold 0x07070707, which stands out if the
    // reader takes them for the fields that follow.
    std::memcpy(&*at, &longer, 4);
    const std::vector<uint8_t> extra(4 * 6, 7);
    bytes.insert(at + static_cast<std::ptrdiff_t>(pattern.size()), extra.begin(), extra.end());
    MuscleClipStream read;
    read.clip.m_LoopTime = false;
    EXPECT_TRUE(ReadObjectFromVector(read, bytes, 0));
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.clip.m_IndexArray[133], -1);
    EXPECT_TRUE(read.clip.m_LoopTime) << "the fields after the array are read in place";
    EXPECT_TRUE(read.clip.m_KeepOriginalPositionY);
}

TEST_F(StoredFormTest, AMuscleClipOfItsStoredSizeFillsOneBlockAndAnOversizedSizeIsRefused)
{
    // A muscle clip with three value deltas, spliced into a clip in place of the default one.
    MuscleClipStream muscle;
    ASSERT_TRUE(muscle.clip.m_ValueArrayDelta.Allocate(muscle.allocator, 3));
    // Marks the last of the three deltas, so the reads below show that the array arrived up to its
    // end.
    muscle.clip.m_ValueArrayDelta[2].m_Stop = 4.0f;
    std::vector<uint8_t> muscleBytes;
    ASSERT_TRUE(WriteObjectToVector(muscle, muscleBytes, 0));
    MuscleClipStream plain;
    std::vector<uint8_t> plainBytes;
    // These bytes of a default muscle clip serve as the search pattern for finding where the
    // animator clip's stream holds it.
    ASSERT_TRUE(WriteObjectToVector(plain, plainBytes, 0));
    AnimationClip& clip = NewClip("animator");
    clip.SetAnimationType(2);
    std::vector<uint8_t> bytes = Write(clip);
    auto at = std::search(bytes.begin(), bytes.end(), plainBytes.begin(), plainBytes.end());
    ASSERT_NE(at, bytes.end());
    // The stored size is the 4-byte word just before the muscle clip. It is kept as an index
    // because the erase that follows invalidates `at`.
    const size_t sizeAt = static_cast<size_t>(at - bytes.begin()) - 4;
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(plainBytes.size()));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(sizeAt + 4), muscleBytes.begin(), muscleBytes.end());
    // Patches the size in the shared `bytes` and reads into a new clip, so each call replaces the
    // previous size and leaves the rest of the stream alone.
    auto readWithSize = [&](uint32_t size, const char* name) -> AnimationClip& {
        std::memcpy(&bytes[sizeAt], &size, 4);
        return Read(*this, bytes, NewClip(name));
    };

    // Its records one after the other (each a multiple of 8 bytes), then the deltas.
    const uint32_t exact = static_cast<uint32_t>(sizeof(ClipMuscleConstant) + sizeof(Clip) + sizeof(ValueArrayConstant) +
                                                 3 * sizeof(ValueDelta));
    AnimationClip& exactCopy = readWithSize(exact, "exact");
    ASSERT_NE(exactCopy.GetMuscleClip(), nullptr);
    ASSERT_EQ(exactCopy.GetMuscleClip()->m_ValueArrayDelta.size(), 3u);
    EXPECT_EQ(exactCopy.GetMuscleClip()->m_ValueArrayDelta[2].m_Stop, 4.0f);
    // The first block gets exactly the stored size and the data fits in it without a second one.
    EXPECT_EQ(exactCopy.GetBlobAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(exactCopy.GetBlobAllocator().GetBlockCapacity(0), exact);

    // Too small a size chains a block of the clip's block size for the rest.
    AnimationClip& shortCopy = readWithSize(exact - 8, "short");
    // With 8 bytes too few the data still arrives complete: the size decides how much is reserved
    // up front and does not limit what may be read.
    ASSERT_NE(shortCopy.GetMuscleClip(), nullptr);
    EXPECT_EQ(shortCopy.GetMuscleClip()->m_ValueArrayDelta[2].m_Stop, 4.0f);
    EXPECT_EQ(shortCopy.GetBlobAllocator().GetBlockCount(), 2u);
    EXPECT_EQ(shortCopy.GetBlobAllocator().GetBlockCapacity(1), 4096u);

    // A size far beyond what the stream holds reserves nothing and the clip loads empty.
    LogMessageCapture log;
    AnimationClip& hugeCopy = readWithSize(0x40000000u, "huge");
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(hugeCopy.GetMuscleClip(), nullptr);
    // The claimed size is 1 GiB. No block may exist afterwards, so the refusal has to come before
    // the memory is reserved.
    EXPECT_EQ(hugeCopy.GetBlobAllocator().GetBlockCount(), 0u);
}

TEST_F(StoredFormTest, ADamagedClipIsRefusedAndLoadsEmpty)
{
    AnimationClip& clip = NewClip("whole");
    clip.GetRotationCurves().push_back(Turning("Arm", {0.0f, 1.0f}));
    AnimationEvent event;
    event.functionName = "Step";
    clip.AddEvent(event);
    const std::vector<uint8_t> bytes = Write(clip);
    // A count the stream cannot back at every word in turn, and every truncation.
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4)
    {
        // Starts from the whole stream again, so one word is damaged at a time.
        std::vector<uint8_t> damaged = bytes;
        const int32_t huge = 0x3FFFFFFF;
        std::memcpy(&damaged[offset], &huge, 4);
        LogMessageCapture log;
        AnimationClip& copy = Read(*this, damaged, NewClip("copy"));
        // Many of these words are not counts but values such as times, and then the clip may load
        // with an odd value. Just when the reader refuses must the lists be empty, so that no
        // half-read clip is left behind.
        if (log.Contains("could not be read"))
        {
            EXPECT_TRUE(copy.GetRotationCurves().empty()) << offset;
            EXPECT_TRUE(copy.GetEvents().empty()) << offset;
        }
    }
    // The first length ends right after the name: 4 bytes for its length and 8 for the padded
    // "whole". The last one lacks just the final word. Unlike the damaged words above, these cuts
    // must be refused.
    for (size_t length : {size_t(12), bytes.size() / 2, bytes.size() - 4})
    {
        LogMessageCapture log;
        AnimationClip& copy = Read(*this, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), NewClip("cut"));
        EXPECT_TRUE(log.Contains("could not be read")) << length;
        EXPECT_TRUE(copy.GetRotationCurves().empty()) << length;
    }
}

// The module's classes register each former field name for the readers of older files.
TEST(AnimationRenamedFields, EachRenamedFieldKeepsItsFormerName)
{
    // There is no fixture here, so the engine classes have to be started by hand before their
    // renamed fields can be looked up.
    StartAnimationTestsOnce();
    // Class, current name, former name.
    const char* const renames[][3] = {
        {"Animation", "m_AnimatePhysics", "m_PlayFixedFrameRate"},
        {"Animation", "m_AnimateOnlyIfVisible", "m_AnimateIfVisible"},
        {"AnimationClip", "m_Compressed", "m_UseCompression"},
        {"AnimationClip", "m_AnimationClipSettings", "m_MuscleClipInfo"},
    };
    for (const auto& rename : renames)
    {
        SCOPED_TRACE(std::string(rename[0]) + "." + rename[1]);
        const std::vector<const char*> oldNames = GetRenamedFieldOldNames(rename[0], rename[1]);
        // Exactly one former name is expected, so a name registered twice fails as well as a
        // missing one.
        ASSERT_EQ(oldNames.size(), 1u);
        EXPECT_STREQ(oldNames[0], rename[2]);
    }
}
